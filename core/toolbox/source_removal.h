#pragma once
// The one place a toolbox deletes a user's source file, or replaces it in place: only after what takes
// its place is on the disk, and only while the source is still the very file that was read. A source
// that grew, was rewritten or was replaced while a tool worked on it holds data the output lacks, so
// it stays.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "frontend.h"
#include "toolbox/batch_report.h"

namespace velmo {

// What identifies one state of a file: which file it is and when and how far it was last written.
struct SourceSnapshot {
    std::string path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::timespec modified{};

    bool sameStateAs(const SourceSnapshot& other) const;
};

// Taken before a source is opened for reading, so that any change from then on shows at the end. A
// missing source fails with the reason naming it ("文件未找到: PATH").
Result<SourceSnapshot> takeSourceSnapshot(std::string_view path);

// Fails, naming the file, when the source is no longer in the state of the snapshot.
Status checkSourceUnchanged(const SourceSnapshot& snapshot);

// Deletes the source in favour of its outputs: every output is flushed to the disk, the source is
// checked against the snapshot and then deleted. An output that is the source itself (a file
// processed in place) means there is nothing to delete, and a source someone else took away in the
// meantime is no loss. Fails, keeping the source, with the reason naming the file.
Status removeSource(const SourceSnapshot& source, const std::vector<std::string>& outputs);

// removeSource for a batch: a cancel asked for by now keeps the source (the batch is marked
// cancelled); any other reason to keep it is shown and recorded as a failure of the source. True
// when nothing stood in the way.
bool removeSourceAfter(const SourceSnapshot& source, const std::vector<std::string>& outputs, Frontend& frontend,
                       BatchReport& report);

// Replaces the source's content in place with bytes, atomically, unless it changed since the
// snapshot: a source written to while it was processed is left as it is now.
Status replaceSourceIfUnchanged(const SourceSnapshot& source, std::string_view bytes);

// True when both paths name the same file (an output written over its own source).
bool isSameFile(std::string_view a, std::string_view b);

}  // namespace velmo
