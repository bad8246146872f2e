#pragma once
// A user's picture file (BMP, GIF or PNG) as the import reads it: only a
// regular file, read whole, and refused when its data ends before the size its
// own header declares, so a cut-off file is never imported as a picture with a
// blank part.
#include <string>

#include "gamefiles/bytes.h"
#include "gamefiles/result.h"

namespace ternolk::pictures {

// A path that is not a regular file (a folder, a FIFO, a device) is refused
// without being opened: opening a FIFO waits for a writer that may never come.
// A missing file is an error naming it.
Status checkUserFileKind(const std::string& path);

// checkUserFileKind, then the whole file.
Result<Bytes> readUserFile(const std::string& path);

// A BMP or GIF (known by its first bytes) whose pixel data ends before the size
// its header declares is refused with a message naming `path`. Other data, and
// BMP compressions whose size is not declared, pass: the image reader judges them.
Status checkUserPictureComplete(ByteSpan data, const std::string& path);

}  // namespace ternolk::pictures
