// Link recognition on any text; the fast anchoring must equal one replacement after another.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/link_recognition.h"
#include "engine/sequential_replace.h"
#include "text/cp936.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = velmo::cp936ToUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> addresses = velmo::findAddresses(text);
    (void)velmo::RecgUrl(text);
    if (size < 4096) {
        std::vector<velmo::Replacement> replacements;
        for (const std::string& u : addresses) replacements.push_back({u, "<a href=\"" + u + "\">" + u + "</a>"});
        const std::string naive = velmo::replaceSequentiallyNaive(text, replacements, velmo::endsAddressAt);
        if (velmo::anchorAddresses(text, addresses) != naive) std::abort();
    }
    return 0;
}
