// A stored document read back from the document store (the JSON text of a row of the embedded
// store's file, or of the server's jsonb): any text is read as an object or refused with a reason
// naming its offset, and what is read encodes to text that reads back to the same document.
#include "fuzz/FuzzSupport.h"

#include "packages/docdb/Json.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace packages::docdb;
    Map document;
    try {
        document = json::decodeObject(fuzz::text(data, size));
    } catch (const std::runtime_error& e) {
        if (std::string_view(e.what()).find("offset") == std::string_view::npos) __builtin_trap();
        return 0;
    }
    const std::string text = json::encode(document);
    if (!(json::decodeObject(text) == document)) __builtin_trap(); // the round trip lost something
    return 0;
}
