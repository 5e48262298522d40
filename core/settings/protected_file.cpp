#include "settings/protected_file.h"

#include "paths/file_ops.h"
#include "settings/settings_save.h"
#include "text/cp936.h"
#include "text/strings.h"

namespace velmo {

Status writeProtectedFile(std::string_view path, std::string_view bytes) {
    if (Status s = checkReplaceable(path); !s) return s;
    if (FileExists(path)) ignoreFailure(setWriteProtected(path, false));
    Status written = writeFileAtomic(path, bytes);
    if (FileExists(path)) ignoreFailure(setWriteProtected(path, true));
    return written;
}

Status writeProtectedTextFile(std::string_view path, std::string_view text) {
    std::string bytes = utf8ToCp936(text);
    bytes.append(kCrLf);
    return writeProtectedFile(path, bytes);
}

}  // namespace velmo
