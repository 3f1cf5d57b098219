#ifndef ZENTRIN_TEXTBOUNDS_H
#define ZENTRIN_TEXTBOUNDS_H

#include <QtGlobal>

namespace Zentrin {

/*!
    The longest text, in UTF-16 code units, that the library composes from pass
    data, so that a small pass cannot expand into gigabytes: Field::changeMessage(),
    where every "%@" takes the whole value, is never longer.

    A text that would be longer is cut at this length, one unit earlier when the
    cut would split a surrogate pair. Texts returned as the pass holds them
    (labels, values, catalog entries) are not cut. Cutting is not logged.
*/
inline constexpr qsizetype maximumComposedTextLength = 16 * 1024;

} // namespace Zentrin

#endif
