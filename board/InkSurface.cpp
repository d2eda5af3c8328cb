#include "InkSurface.h"

Surface PictureInk::surfaceFor(PageKind kind) const {
    switch (kind) {
    case PageKind::White:
        return Surface::WhitePage;
    case PageKind::Black:
        return Surface::BlackPage;
    case PageKind::Screen:
    case PageKind::Opened: // as the frozen screen: figures filter what is on the page
        break;
    }
    return Surface::Screen;
}

void PictureInk::restoreAll(TCanvas& page, TImageLayer& back) const {
    const TRect whole{0, 0, page.Width(), page.Height()};
    page.CopyRect(whole, back.Canvas(), whole);
}
