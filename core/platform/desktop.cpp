#include "platform/desktop.h"

#include <string>

#include "platform/process.h"

namespace velmo {

Status XdgDesktop::open(std::string_view pathOrUrl) { return startDetached({"xdg-open", std::string(pathOrUrl)}); }

}  // namespace velmo
