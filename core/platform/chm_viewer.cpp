#include "platform/chm_viewer.h"

#include <string>

#include "platform/process.h"

namespace velmo {

Status DesktopChmViewer::show(std::string_view book) {
    if (programExists("kchmviewer")) return startDetached({"kchmviewer", std::string(book)});
    return startDetached({"xdg-open", std::string(book)});
}

}  // namespace velmo
