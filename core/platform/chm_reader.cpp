#include "platform/chm_reader.h"

#include <optional>
#include <unordered_map>

#include "common/error.h"
#include "paths/byte_source.h"
#include "platform/chm_lzx_section.h"
#include "text/strings.h"

namespace velmo {

struct ChmReader::State {
    explicit State(ByteSource source) : file(std::move(source)) {}
    ByteSource file;
    ChmLayout layout;
    std::unordered_map<std::string, std::size_t> byName;  // HTML Help looks names up ignoring ASCII case
    // Opened on the first compressed entry asked for; a book whose compressed section is broken keeps
    // its other entries readable.
    std::unique_ptr<ChmLzxSection> lzx;
    std::optional<Error> lzxProblem;
};

ChmReader::ChmReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
ChmReader::ChmReader(ChmReader&&) noexcept = default;
ChmReader& ChmReader::operator=(ChmReader&&) noexcept = default;
ChmReader::~ChmReader() = default;

Result<ChmReader> ChmReader::fromSource(Result<ByteSource> source) {
    if (!source) return source.error();
    auto state = std::make_unique<State>(std::move(*source));
    Result<ChmLayout> layout = readChmLayout(state->file);
    if (!layout) return layout.error();
    state->layout = std::move(*layout);
    for (std::size_t i = 0; i < state->layout.entries.size(); ++i)
        state->byName.emplace(toLowerAscii(state->layout.entries[i].name), i);
    return ChmReader(std::move(state));
}

Result<ChmReader> ChmReader::open(std::string_view path) {
    return fromSource(ByteSource::openFile(path));
}

Result<ChmReader> ChmReader::fromBytes(std::string bytes) {
    return fromSource(ByteSource::fromBytes(std::move(bytes)));
}

const std::vector<ChmEntry>& ChmReader::entries() const {
    return state_->layout.entries;
}

bool ChmReader::has(std::string_view name) const {
    return state_->byName.count(toLowerAscii(name)) > 0;
}

Result<std::string> ChmReader::read(std::string_view name) const {
    const auto found = state_->byName.find(toLowerAscii(name));
    if (found == state_->byName.end()) return makeError("电子书中没有 " + std::string(name));
    return read(state_->layout.entries[found->second]);
}

Result<std::string> ChmReader::read(const ChmEntry& entry) const {
    State& s = *state_;
    if (entry.section == 0) {
        const std::uint64_t room = s.file.size() - s.layout.dataOffset;
        if (entry.offset > room || entry.length > room - entry.offset)
            return makeError("内容超出电子书的末尾(电子书被截断或已损坏)");
        return s.file.readExact(s.layout.dataOffset + entry.offset, static_cast<std::size_t>(entry.length));
    }
    if (entry.section != 1) return makeError("内容所在的数据段未知");
    if (!s.lzx && !s.lzxProblem) {
        Result<std::unique_ptr<ChmLzxSection>> lzx = ChmLzxSection::open(s.file, s.layout);
        if (lzx)
            s.lzx = std::move(*lzx);
        else
            s.lzxProblem = lzx.error();
    }
    if (s.lzxProblem) return *s.lzxProblem;
    std::string data;
    if (Status read = s.lzx->read(entry.offset, entry.length, data); !read) return read.error();
    return data;
}

}  // namespace velmo
