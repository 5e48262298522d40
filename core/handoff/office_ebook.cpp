#include "handoff/office_ebook.h"

#include <filesystem>

#include "common/error.h"
#include "ebook/project_writer.h"
#include "engine/conversion_request.h"
#include "paths/file_ops.h"

namespace velmo {
namespace fs = std::filesystem;

Status handOffOfficeEbook(const ProgramFolder& folder, const OfficeHandOff& handOff, const HelperPlace& place,
                          Frontend& frontend, const SaveFolderClaim& claimed) {
    const std::string book = handOff.saveFolder + kCompiledBookName;
    std::error_code ec;
    const fs::file_time_type before = FileExists(book) ? fs::last_write_time(book, ec) : fs::file_time_type::min();
    const Mul2htmlOutcome outcome = mul2html(folder, handOff, place, frontend, claimed);
    if (outcome != Mul2htmlOutcome::Completed) return makeError("转换没有完成");
    if (!FileExists(book) || fs::last_write_time(book, ec) <= before) {
        frontend.showMessage(MessageIcon::Critical, "电子书没有生成:\r\n\r\n转换程序没有写出 " + book +
                                                        "\r\n\r\n转换好的网页保留在 " + resultFolderOf(handOff.saveFolder));
        return makeError("电子书没有生成");
    }
    return {};
}

}  // namespace velmo
