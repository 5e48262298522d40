#include "platform/chm_lzx_section.h"

#include <mspack.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/error.h"
#include "paths/byte_source.h"
#include "platform/chm_directory.h"

namespace velmo {
namespace {

constexpr std::uint64_t kFrame = 0x8000;      // LZX decodes in frames of 32 KiB
constexpr std::uint64_t kControlLength = 28;  // the decoder reads exactly this much
constexpr std::uint64_t kResetTableHeader = 0x28;
constexpr std::uint64_t kResetTableLimit = 1000000;  // the decoder's own limit: 4 GiB of pages
constexpr std::uint64_t kResetIntervalLimit = 512 * kFrame;
// Reading a page decodes from the last reset point before it; pages read out of order, or pages that
// overlap, make the decoder go over the same data again. A book may cost this much decoding, so one
// whose entries all claim the whole section cannot keep a decompile busy for hours.
constexpr std::uint64_t kWorkSlack = 64ULL << 20;

const char* const kContent = "::DataSpace/Storage/MSCompressed/Content";
const char* const kControl = "::DataSpace/Storage/MSCompressed/ControlData";
const char* const kResetTable =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";

std::uint64_t le(const std::string& d, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
    return v;
}

const ChmEntry* find(const ChmLayout& layout, const char* name) {
    for (const ChmEntry& e : layout.entries)
        if (e.name == name) return &e;
    return nullptr;
}

Error unusable(const std::string& why) { return makeError("电子书的压缩段无法读取: " + why); }

std::string describe(int code) {
    switch (code) {
        case MSPACK_ERR_READ: return "压缩数据不完整(电子书被截断?)";
        case MSPACK_ERR_SEEK: return "压缩数据的位置超出文件";
        case MSPACK_ERR_NOMEMORY: return "内存不足";
        case MSPACK_ERR_DECRUNCH: return "压缩数据已损坏";
        default: return "压缩数据有误(代码 " + std::to_string(code) + ")";
    }
}

}  // namespace

// What libmspack reads and writes through: the book, and the string the current page goes into.
struct ChmLzxSection::Io {
    mspack_system sys;  // first, so libmspack's pointer to it is a pointer to the whole
    const ByteSource* file = nullptr;
    bool cutShort = false;  // the compressed content claims more than the file holds
    std::string* out = nullptr;
    std::uint64_t outLeft = 0;
};

// The decoder's view of the book: the section's three files and a directory with no chunks in it.
struct ChmLzxSection::Parts {
    mschmd_header header{};
    mschmd_file content{};
    mschmd_file control{};
    mschmd_file resetTable{};
};

namespace {

struct Handle {
    const ByteSource* file = nullptr;  // null for the output
    bool cutShort = false;
    std::string* out = nullptr;
    std::uint64_t* outLeft = nullptr;
    std::uint64_t position = 0;
};

Handle* handle(mspack_file* f) {
    return reinterpret_cast<Handle*>(f);
}

}  // namespace

extern "C" {

static mspack_file* ioOpen(mspack_system* self, const char*, int mode) {
    auto* io = reinterpret_cast<ChmLzxSection::Io*>(self);
    auto* h = new (std::nothrow) Handle;
    if (!h) return nullptr;
    if (mode == MSPACK_SYS_OPEN_READ) {
        h->file = io->file;
        h->cutShort = io->cutShort;
    } else {
        h->out = io->out;
        h->outLeft = &io->outLeft;
    }
    return reinterpret_cast<mspack_file*>(h);
}

static void ioClose(mspack_file* f) {
    delete handle(f);
}

static int ioRead(mspack_file* f, void* buffer, int bytes) {
    Handle* h = handle(f);
    if (!h->file || bytes < 0) return -1;
    Result<std::size_t> got = h->file->readAt(h->position, static_cast<char*>(buffer), static_cast<std::size_t>(bytes));
    if (!got) return -1;
    // At the end of its input the decoder makes up two zero bytes, as a stream may end a little
    // before its last bits. Where the book was cut short those bytes would end a page: it fails instead.
    if (*got == 0 && bytes > 0 && h->cutShort) return -1;
    h->position += *got;
    return static_cast<int>(*got);
}

static int ioWrite(mspack_file* f, void* buffer, int bytes) {
    Handle* h = handle(f);
    if (!h->out || bytes < 0 || static_cast<std::uint64_t>(bytes) > *h->outLeft) return -1;
    h->out->append(static_cast<const char*>(buffer), static_cast<std::size_t>(bytes));
    *h->outLeft -= static_cast<std::uint64_t>(bytes);
    return bytes;
}

static int ioSeek(mspack_file* f, off_t offset, int mode) {
    Handle* h = handle(f);
    if (!h->file) return -1;
    const auto size = static_cast<off_t>(h->file->size());
    const off_t base = mode == MSPACK_SYS_SEEK_START ? 0
                       : mode == MSPACK_SYS_SEEK_CUR ? static_cast<off_t>(h->position)
                                                     : size;
    if (offset < -base || offset > size - base) return -1;
    h->position = static_cast<std::uint64_t>(base + offset);
    return 0;
}

static off_t ioTell(mspack_file* f) {
    return static_cast<off_t>(handle(f)->position);
}

static void ioMessage(mspack_file*, const char*, ...) {}

static void* ioAlloc(mspack_system*, size_t bytes) {
    return std::malloc(bytes);
}

static void ioFree(void* p) {
    std::free(p);
}

static void ioCopy(void* src, void* dest, size_t bytes) {
    std::memmove(dest, src, bytes);
}

}  // extern "C"

ChmLzxSection::ChmLzxSection(const ByteSource& file) : file_(file), io_(new Io), parts_(new Parts) {
    io_->sys =
        mspack_system{ioOpen, ioClose, ioRead, ioWrite, ioSeek, ioTell, ioMessage, ioAlloc, ioFree, ioCopy, nullptr};
    io_->file = &file_;
}

ChmLzxSection::~ChmLzxSection() {
    if (decoder_) mspack_destroy_chm_decompressor(decoder_);
}

Result<std::unique_ptr<ChmLzxSection>> ChmLzxSection::open(const ByteSource& file, const ChmLayout& layout) {
    const ChmEntry* content = find(layout, kContent);
    const ChmEntry* control = find(layout, kControl);
    const ChmEntry* resetTable = find(layout, kResetTable);
    if (!content || !control || !resetTable) return unusable("缺少压缩段的内容、控制数据或重置表");
    const std::uint64_t room = file.size() - layout.dataOffset;
    auto inFile = [&](const ChmEntry& e) { return e.section == 0 && e.offset <= room && e.length <= room - e.offset; };
    // The content may be cut short with the book: its pages then fail one by one. The records that
    // describe it must be whole.
    if (content->section != 0 || content->offset > room) return unusable("压缩内容的位置有误");
    if (!inFile(*control) || control->length != kControlLength) return unusable("控制数据有误");
    if (!inFile(*resetTable) || resetTable->length < kResetTableHeader || resetTable->length > kResetTableLimit)
        return unusable("重置表有误");

    Result<std::string> controlData = file.readExact(layout.dataOffset + control->offset, kControlLength);
    Result<std::string> table = file.readExact(layout.dataOffset + resetTable->offset, resetTable->length);
    if (!controlData || !table) return unusable("读取控制数据或重置表失败");
    if (controlData->compare(4, 4, "LZXC") != 0) return unusable("控制数据没有 LZXC 标记");
    const std::uint64_t version = le(*controlData, 8, 4);
    const std::uint64_t unit = version == 1 ? 1 : version == 2 ? kFrame : 0;
    if (unit == 0) return unusable("未知的控制数据版本 " + std::to_string(version));
    const std::uint64_t resetInterval = le(*controlData, 12, 4) * unit, window = le(*controlData, 16, 4) * unit;
    if (window < (1U << 15) || window > (1U << 21) || (window & (window - 1)) != 0)
        return unusable("窗口大小有误 " + std::to_string(window));
    if (resetInterval == 0 || resetInterval % kFrame != 0 || resetInterval > kResetIntervalLimit)
        return unusable("重置间隔有误 " + std::to_string(resetInterval));

    const std::uint64_t entries = le(*table, 4, 4), entrySize = le(*table, 8, 4), tableOffset = le(*table, 12, 4);
    const std::uint64_t length = le(*table, 16, 8), frameLength = le(*table, 32, 8);
    if (frameLength != kFrame || (entrySize != 4 && entrySize != 8) || tableOffset > table->size() ||
        entries > (table->size() - tableOffset) / entrySize)
        return unusable("重置表有误");
    // Every frame of the section has its entry, so the table bounds the length the section may claim:
    // a small book cannot claim gigabytes of pages.
    if (length > entries * kFrame) return unusable("压缩段声明的长度超出重置表");
    for (std::uint64_t i = 0; i < entries; ++i)
        if (le(*table, static_cast<std::size_t>(tableOffset + i * entrySize), static_cast<int>(entrySize)) >
            content->length)
            return unusable("重置表指向压缩内容之外");

    std::unique_ptr<ChmLzxSection> section(new ChmLzxSection(file));
    section->length_ = length;
    section->resetInterval_ = resetInterval;
    section->workLimit_ = 2 * length + kWorkSlack;
    section->io_->cutShort = content->length > room - content->offset;
    Parts& p = *section->parts_;
    p.header.filename = "book";
    p.header.sec0.base.chm = &p.header;
    p.header.sec0.base.id = 0;
    p.header.sec0.offset = static_cast<off_t>(layout.dataOffset);
    p.header.sec1.base.chm = &p.header;
    p.header.sec1.base.id = 1;
    // An empty chunk range: should the decoder look for anything else, it finds nothing.
    p.header.index_root = 0xFFFFFFFF;
    p.header.first_pmgl = 1;
    p.header.last_pmgl = 0;
    auto describeFile = [&](mschmd_file& f, const ChmEntry& e, const char* name) {
        f.section = &p.header.sec0.base;
        f.offset = static_cast<off_t>(e.offset);
        f.length = static_cast<off_t>(e.length);
        f.filename = const_cast<char*>(name);
    };
    describeFile(p.content, *content, kContent);
    describeFile(p.control, *control, kControl);
    describeFile(p.resetTable, *resetTable, kResetTable);
    p.header.sec1.content = &p.content;
    p.header.sec1.control = &p.control;
    p.header.sec1.rtable = &p.resetTable;
    return section;
}

void ChmLzxSection::restartDecoder() {
    if (decoder_) mspack_destroy_chm_decompressor(decoder_);
    decoder_ = mspack_create_chm_decompressor(&io_->sys);
    decoderReady_ = false;
}

Status ChmLzxSection::read(std::uint64_t offset, std::uint64_t length, std::string& out) {
    if (offset > length_ || length > length_ - offset) return makeError("内容超出电子书的压缩段");
    if (length == 0) return {};
    // Going on from where the decoder stands is cheaper than a restart only while the gap is short.
    const bool goOn = decoderReady_ && offset >= position_ && offset - position_ <= resetInterval_;
    const std::uint64_t work = (goOn ? offset - position_ : offset % resetInterval_) + length;
    if (work > workLimit_ - work_) return makeError("电子书要求解压的数据过多, 已停止解压");
    work_ += work;
    if (!goOn) restartDecoder();
    if (!decoder_) return makeError(describe(MSPACK_ERR_NOMEMORY));

    mschmd_file entry{};
    entry.section = &parts_->header.sec1.base;
    entry.offset = static_cast<off_t>(offset);
    entry.length = static_cast<off_t>(length);
    entry.filename = const_cast<char*>("page");
    const std::size_t before = out.size();
    io_->out = &out;
    io_->outLeft = length;
    const int code = decoder_->extract(decoder_, &entry, "page");
    io_->out = nullptr;
    // The decoder hands over whole frames only, and having delivered a page that ends on a frame's
    // end it goes on into the next frame. That frame may be the one a book cut short lost, or lie past
    // the section's end: its failure leaves the page whole, only the decoder unusable.
    const bool whole = out.size() - before == length;
    decoderReady_ = code == MSPACK_ERR_OK && whole;
    if (!whole) {
        out.resize(before);
        return makeError(describe(code == MSPACK_ERR_OK ? MSPACK_ERR_READ : code));
    }
    position_ = offset + length;
    return {};
}

}  // namespace velmo
