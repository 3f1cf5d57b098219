#ifndef ZENTRIN_PASSLAYOUT_H
#define ZENTRIN_PASSLAYOUT_H

#include <zentrin/zentrin_export.h>

#include <QMetaType>
#include <QString>

namespace Zentrin {

/*!
    The face a pass asks to be drawn with, from Pass::layout(). The pass's type stays
    what it is: a poster generic pass is of type Pass::Generic, a poster event ticket
    of type Pass::EventTicket.

    \code
    if (pass->layout() == Zentrin::PassLayout::PosterGeneric)
        drawPoster(pass->posterFields());
    \endcode
*/
enum class PassLayout {
    Classic, //!< the face of the pass's style key
    PosterGeneric, //!< a "posterGeneric" object, with or without a classic style key beside it
    PosterEventTicket, //!< an event ticket whose "preferredStyleSchemes" asks for "posterEventTicket" first
};

//! The enumerator's name: "Classic", "PosterGeneric", "PosterEventTicket"; "Classic" for values
//! outside the range. Any thread.
ZENTRIN_EXPORT QString layoutName(PassLayout layout);

} // namespace Zentrin

Q_DECLARE_METATYPE(Zentrin::PassLayout)

#endif
