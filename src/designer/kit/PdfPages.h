#pragma once

// How the designer's PDF views lay their pages out.

class QPdfView;

namespace kv::PdfPages {

// The view fits its pages to its width and keeps the room of its vertical scroll bar whether the
// pages need it or not. A bar shown only when needed narrows the pages that asked for it, and
// narrower pages are shorter: at some sizes they then fit, the bar goes, the pages widen and ask
// for it again, and the window's thread turns in that loop for good.
void fitToWidth(QPdfView& view);

} // namespace kv::PdfPages
