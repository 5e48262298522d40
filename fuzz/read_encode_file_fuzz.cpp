// A scrambled template file of any content, read with the library key and split into sections.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "library/encoded_file.h"
#include "library/template_text.h"
#include "paths/file_ops.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        char name[] = "/tmp/velmo-fuzz-template-XXXXXX";
        const int fd = ::mkstemp(name);
        ::close(fd);
        return std::string(name);
    }();
    if (!velmo::writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size)).ok()) return 0;
    velmo::Result<std::string> text = velmo::ReadEncodeFile(path, "QuibVelmoTarnex2005!");
    if (text.ok()) (void)velmo::splitTemplateText(*text);
    (void)velmo::readTemplateFile(path, "QuibVelmoTarnex2005!");
    return 0;
}
