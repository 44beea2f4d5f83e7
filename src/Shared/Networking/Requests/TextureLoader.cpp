/*
 * Keeps the two installed functions in function-local statics, which Install fills and the two
 * loaders read.
 */
#include "src/Shared/Networking/Requests/TextureLoader.h"

namespace Quorvel::Common::Networking::Requests {

namespace {
// Built on first use, so Install does not depend on static initialization order. The reference
// lets Install replace the stored function; it is empty until then.
TextureLoader::FromBytesFunction& BytesFn() {
    static TextureLoader::FromBytesFunction fn;
    return fn;
}
TextureLoader::FromResourceFunction& ResourceFn() {
    static TextureLoader::FromResourceFunction fn;
    return fn;
}
}  // namespace

void TextureLoader::Install(FromBytesFunction fromBytes, FromResourceFunction fromResource) {
    BytesFn() = std::move(fromBytes);
    ResourceFn() = std::move(fromResource);
}

TextureHandle TextureLoader::FromBytes(std::span<const std::uint8_t> bytes) {
    return BytesFn() ? BytesFn()(bytes) : nullptr;
}

TextureHandle TextureLoader::FromResource(std::string_view key) {
    return ResourceFn() ? ResourceFn()(key) : nullptr;
}

}  // namespace Quorvel::Common::Networking::Requests
