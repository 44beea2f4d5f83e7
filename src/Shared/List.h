#pragma once
// Quorvel::List<T>: a shared, nullable handle to a vector. Wire records are
// value types whose copies share their lists: copying a record copies the
// handle, not the elements, and "no list" (null) is distinct from an empty
// list.

#include <initializer_list>
#include <memory>
#include <vector>

namespace Quorvel {

template <typename T>
class List {
public:
    List() = default;        // null
    List(std::nullptr_t) {}  // null
    List(std::initializer_list<T> items) : v_(std::make_shared<std::vector<T>>(items)) {}
    explicit List(std::vector<T> items) : v_(std::make_shared<std::vector<T>>(std::move(items))) {}
    static List Empty() { return List(std::vector<T>{}); }

    bool IsNull() const { return !v_; }
    explicit operator bool() const { return static_cast<bool>(v_); }
    // Size of a null list is 0.
    std::size_t Count() const { return v_ ? v_->size() : 0; }
    bool Any() const { return Count() > 0; }

    std::vector<T>& Items() { return *Ensure(); }
    const std::vector<T>* Get() const { return v_.get(); }
    std::vector<T>* Get() { return v_.get(); }
    T& operator[](std::size_t i) { return (*v_)[i]; }
    const T& operator[](std::size_t i) const { return (*v_)[i]; }
    void Add(T item) { Ensure()->push_back(std::move(item)); }
    void Clear() {
        if (v_) v_->clear();
    }

    // Iteration over a null list yields nothing.
    auto begin() { return v_ ? v_->begin() : typename std::vector<T>::iterator{}; }
    auto end() { return v_ ? v_->end() : typename std::vector<T>::iterator{}; }
    auto begin() const { return v_ ? v_->cbegin() : typename std::vector<T>::const_iterator{}; }
    auto end() const { return v_ ? v_->cend() : typename std::vector<T>::const_iterator{}; }

    // Same shared vector (or both null).
    bool SharesWith(const List& o) const { return v_ == o.v_; }
    friend bool operator==(const List& a, const List& b) {
        if (a.v_ == b.v_) return true;
        if (!a.v_ || !b.v_) return false;
        return *a.v_ == *b.v_;
    }

private:
    std::shared_ptr<std::vector<T>>& Ensure() {
        if (!v_) v_ = std::make_shared<std::vector<T>>();
        return v_;
    }
    std::shared_ptr<std::vector<T>> v_;
};

}  // namespace Quorvel
