#pragma once
// The file encryptor: the chosen files of a folder encrypted with a password into ".qrz" files, and
// such files decrypted again.
//
// Encrypting writes the sealed format (password-derived key, authenticated encryption) unless the
// legacy scrambled format is asked for explicitly. Decrypting recognises the format by the file's
// first bytes, so files of either format open.

#include <string>
#include <vector>

#include "frontend.h"
#include "toolbox/batch_report.h"
#include "toolbox/sealed_format.h"

namespace velmo {

enum class CryptDirection { Encrypt, Decrypt };
enum class EncryptFormat { Sealed, Legacy };

struct EncryptBatch {
    std::vector<std::string> sources;  // full paths of the selected files, in list order
    std::string saveFolder;
    std::string password;      // as typed; spaces at both ends do not count
    std::string confirmation;  // the second entry of the password
    CryptDirection direction = CryptDirection::Encrypt;
    EncryptFormat format = EncryptFormat::Sealed;  // for encrypting
    bool keepSource = true;
    SealParameters parameters = defaultSealParameters();
};

// The batch with the window's messages and wait captions. A file is encrypted into
// saveFolder/<name>.qrz (names already ending in "qrz" are skipped) and decrypted into
// saveFolder/<name less its last 4 characters>. Without keepSource a source is deleted only when its
// output is on the disk and has been read back and checked, and only while it is still the file that
// was read (source_removal); a legacy-format file cannot be checked (it carries no check value), so
// it is kept, and the user is told so once. The closing caption "祝贺你,处理完毕！" only follows a
// batch that fully succeeded; any other ends with a summary of what failed.
BatchReport runEncryptBatch(const EncryptBatch& batch, Frontend& frontend);

}  // namespace velmo
