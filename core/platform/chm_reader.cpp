#include "platform/chm_reader.h"

#include <chm_lib.h>

#include "common/error.h"

namespace velmo {
namespace {

int collect(chmFile*, chmUnitInfo* ui, void* context) {
    auto* list = static_cast<std::vector<ChmEntry>*>(context);
    ChmEntry e;
    e.name = ui->path;
    e.length = ui->length;
    e.isFolder = !e.name.empty() && e.name.back() == '/';
    e.isSystem = e.name.rfind("/#", 0) == 0 || e.name.rfind("/$", 0) == 0 || e.name.rfind("::", 0) == 0;
    list->push_back(std::move(e));
    return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

void ChmReader::Closer::operator()(chmFile* f) const {
    if (f) chm_close(f);
}

Result<ChmReader> ChmReader::open(std::string_view path) {
    chmFile* f = chm_open(std::string(path).c_str());
    if (!f) return makeError("不是有效的 CHM 电子书: " + std::string(path));
    return ChmReader(f);
}

std::vector<ChmEntry> ChmReader::entries() const {
    std::vector<ChmEntry> list;
    chm_enumerate(file_.get(), CHM_ENUMERATE_ALL, collect, &list);
    return list;
}

bool ChmReader::has(std::string_view name) const {
    chmUnitInfo ui;
    return chm_resolve_object(file_.get(), std::string(name).c_str(), &ui) == CHM_RESOLVE_SUCCESS;
}

Result<std::string> ChmReader::read(std::string_view name) const {
    chmUnitInfo ui;
    if (chm_resolve_object(file_.get(), std::string(name).c_str(), &ui) != CHM_RESOLVE_SUCCESS)
        return makeError("电子书中没有 " + std::string(name));
    std::string data(static_cast<std::size_t>(ui.length), '\0');
    if (ui.length > 0) {
        const LONGINT64 got = chm_retrieve_object(file_.get(), &ui, reinterpret_cast<unsigned char*>(data.data()), 0,
                                                  static_cast<LONGINT64>(ui.length));
        if (got != static_cast<LONGINT64>(ui.length)) return makeError("读取电子书内容失败: " + std::string(name));
    }
    return data;
}

}  // namespace velmo
