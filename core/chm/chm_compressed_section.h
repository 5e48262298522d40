#pragma once
// The small files that describe a CHM's compressed section to readers: which sections there are, how
// the section is transformed (LZX, with its window and reset interval), how long it is uncompressed,
// and where each frame starts in the compressed stream. They live in the uncompressed section.

#include <string>
#include <vector>

#include "chm/lzx_compressor.h"

namespace velmo::chm {

inline constexpr const char* kNameListName = "::DataSpace/NameList";
inline constexpr const char* kContentName = "::DataSpace/Storage/MSCompressed/Content";
inline constexpr const char* kControlDataName = "::DataSpace/Storage/MSCompressed/ControlData";
inline constexpr const char* kSpanInfoName = "::DataSpace/Storage/MSCompressed/SpanInfo";
inline constexpr const char* kTransformListName = "::DataSpace/Storage/MSCompressed/Transform/List";
inline constexpr const char* kResetTableName =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";

struct SectionFile {
    const char* name;
    std::string bytes;
};

// NameList, ControlData, SpanInfo, Transform/List and ResetTable for the stream, in that order.
std::vector<SectionFile> describeCompressedSection(const LzxStream& stream, const LzxSettings& settings);

}  // namespace velmo::chm
