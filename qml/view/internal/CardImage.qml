import QtQuick

// The pictures of a card stay out of the engine's shared pixmap cache: a picture is
// read from its pass again (at the size it is drawn where the card gives that as the
// image's sourceSize), barcodes are cheap to draw again, and the shared cache would
// keep textures beyond the life of the card's window. A picture whose item takes its
// size from the picture's aspect ratio is read whole: scaled to whole pixels, its ratio
// would move what stands beside it by a fraction of a pixel.
Image {
    cache: false
}
