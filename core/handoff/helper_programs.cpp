#include "handoff/helper_programs.h"

#include "platform/process_list.h"
#include "settings/conversion_settings.h"
#include "text/strings.h"

namespace velmo {

std::optional<std::string> helperProgramFor(int converType, int webMethod, bool laterOfficeHelpers) {
    const std::string later = laterOfficeHelpers ? "xp" : "";
    switch (converType) {
        case kTypeWebPage: return webMethod == 1 ? "quibht" + later : "quibhtsin";
        case kTypeWord: return "quibwh" + later;
        case kTypeExcel: return "quibxh" + later;
        case kTypePowerPoint: return "quibph" + later;
        default: return std::nullopt;
    }
}

bool IsProcessRunning(std::string_view name) {
    for (const RunningProcess& p : runningProcesses())
        if (equalsIgnoreCase(p.name, name)) return true;
    return false;
}

}  // namespace velmo
