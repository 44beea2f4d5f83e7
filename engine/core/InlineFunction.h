#pragma once
// Engine::InlineFunction<R(Args...), N>: a copyable callable wrapper, like
// std::function, that keeps callables of up to N bytes (default 64) inside
// itself and goes to the heap only past that.
//
// Why: libstdc++'s std::function keeps only trivially copyable callables of
// 16 bytes in place, so every lambda that captures an Engine::Ref (a pointer
// and a shared control block: 24 bytes, not trivially copyable) costs an
// allocation when it is stored. Callbacks registered on every frame path
// (task completions, tween starts) use this type instead.
//
// Semantics kept from std::function: copying copies the callable; moving
// leaves the source empty; calling an empty one throws std::bad_function_call;
// `if (f)` and `f == nullptr` test for a callable. The callable must be
// copy-constructible, as std::function requires. A callable held in place
// must be nothrow-movable (so moves of the wrapper never throw); others go
// to the heap whatever their size.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <typename Signature, std::size_t InlineBytes = 64>
class InlineFunction;

template <typename R, typename... Args, std::size_t InlineBytes>
class InlineFunction<R(Args...), InlineBytes> {
public:
    static constexpr std::size_t INLINE_BYTES = InlineBytes;

    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <
        typename F, typename D = std::decay_t<F>,
        typename = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                    std::is_invocable_r_v<R, D&, Args...> && std::is_copy_constructible_v<D>>>
    InlineFunction(F&& f) {  // NOLINT: converts like std::function
        // A null function pointer or an empty std::function makes an empty wrapper.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value) {
            if (!f) return;
        }
        Emplace<D>(std::forward<F>(f));
    }

    InlineFunction(const InlineFunction& other) {
        if (other.ops_) {
            other.ops_->copy(other.storage_, storage_);
            ops_ = other.ops_;
        }
    }
    InlineFunction(InlineFunction&& other) noexcept {
        if (other.ops_) {
            other.ops_->move(other.storage_, storage_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
    }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) InlineFunction(other).swap(*this);
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops_) {
                other.ops_->move(other.storage_, storage_);
                ops_ = std::exchange(other.ops_, nullptr);
            }
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <
        typename F, typename D = std::decay_t<F>,
        typename = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                    std::is_invocable_r_v<R, D&, Args...> && std::is_copy_constructible_v<D>>>
    InlineFunction& operator=(F&& f) {
        InlineFunction(std::forward<F>(f)).swap(*this);
        return *this;
    }
    ~InlineFunction() { Reset(); }

    void swap(InlineFunction& other) noexcept {
        if (this == &other) return;
        InlineFunction tmp(std::move(other));
        other = std::move(*this);
        *this = std::move(tmp);
    }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    friend bool operator==(const InlineFunction& f, std::nullptr_t) noexcept { return !f; }

    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->invoke(const_cast<Storage&>(storage_), std::forward<Args>(args)...);
    }

    // Whether the held callable lives in the wrapper's own storage (for tests).
    bool IsInline() const noexcept { return ops_ && ops_->inlined; }

private:
    template <typename T>
    struct IsStdFunction : std::false_type {};
    template <typename S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    struct alignas(std::max_align_t) Storage {
        unsigned char bytes[InlineBytes];
    };
    struct Ops {
        R (*invoke)(Storage&, Args&&...);
        void (*copy)(const Storage& from, Storage& to);
        void (*move)(Storage& from, Storage& to) noexcept;  // leaves `from` destroyed
        void (*destroy)(Storage&) noexcept;
        bool inlined;
    };

    template <typename D>
    static constexpr bool FitsInline =
        sizeof(D) <= InlineBytes && alignof(D) <= alignof(Storage) && std::is_nothrow_move_constructible_v<D>;

    template <typename D>
    struct InPlace {
        static D& Get(Storage& s) { return *std::launder(reinterpret_cast<D*>(s.bytes)); }
        static const D& Get(const Storage& s) { return *std::launder(reinterpret_cast<const D*>(s.bytes)); }
        static R Invoke(Storage& s, Args&&... args) {
            return std::invoke(Get(s), std::forward<Args>(args)...);
        }
        static void Copy(const Storage& from, Storage& to) { ::new (to.bytes) D(Get(from)); }
        static void Move(Storage& from, Storage& to) noexcept {
            ::new (to.bytes) D(std::move(Get(from)));
            Get(from).~D();
        }
        static void Destroy(Storage& s) noexcept { Get(s).~D(); }
        static constexpr Ops ops{&Invoke, &Copy, &Move, &Destroy, true};
    };
    template <typename D>
    struct OnHeap {
        static D*& Get(Storage& s) { return *std::launder(reinterpret_cast<D**>(s.bytes)); }
        static D* Get(const Storage& s) { return *std::launder(reinterpret_cast<D* const*>(s.bytes)); }
        static R Invoke(Storage& s, Args&&... args) {
            return std::invoke(*Get(s), std::forward<Args>(args)...);
        }
        static void Copy(const Storage& from, Storage& to) { ::new (to.bytes) D*(new D(*Get(from))); }
        static void Move(Storage& from, Storage& to) noexcept { ::new (to.bytes) D*(Get(from)); }
        static void Destroy(Storage& s) noexcept { delete Get(s); }
        static constexpr Ops ops{&Invoke, &Copy, &Move, &Destroy, false};
    };

    template <typename D, typename F>
    void Emplace(F&& f) {
        if constexpr (FitsInline<D>) {
            ::new (storage_.bytes) D(std::forward<F>(f));
            ops_ = &InPlace<D>::ops;
        } else {
            ::new (storage_.bytes) D*(new D(std::forward<F>(f)));
            ops_ = &OnHeap<D>::ops;
        }
    }
    void Reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
    }

    Storage storage_;
    const Ops* ops_ = nullptr;
};

}  // namespace Engine
