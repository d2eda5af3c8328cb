#include "ScreenCapture.h"

std::unique_ptr<ScreenCapture> makeScreenCapture() {
    if (auto shm = makeXcbShmCapture()) return shm;
    return makeQtScreenCapture();
}
