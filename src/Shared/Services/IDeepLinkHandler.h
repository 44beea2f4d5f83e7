#pragma once
// A receiver of deep links. IDeepLinkHandler<> is the untyped face that
// DeepLinkService holds; IDeepLinkHandler<T> receives links of type T.

namespace Quorvel::Common::Services {

template <typename T = void>
class IDeepLinkHandler;

template <>
class IDeepLinkHandler<void> {
public:
    virtual ~IDeepLinkHandler() = default;
};

template <typename T>
class IDeepLinkHandler : public virtual IDeepLinkHandler<void> {
public:
    virtual void HandleDeepLink(const T& linkData) = 0;
};

}  // namespace Quorvel::Common::Services
