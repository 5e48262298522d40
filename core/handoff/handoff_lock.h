#pragma once
// Held while a hand-off writes its files into res/ and waits for its helper, so a second hand-off (a
// conversion or a document merge, which share the list file) cannot rewrite the files under a helper
// that has yet to read them. The lock dies with its holder.

#include "settings/program_folder.h"

namespace velmo {

class HandOffLock {
public:
    explicit HandOffLock(const ProgramFolder& folder);
    ~HandOffLock();
    HandOffLock(const HandOffLock&) = delete;
    HandOffLock& operator=(const HandOffLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace velmo
