import QtQuick

// The pictures of a card stay out of the engine's shared pixmap cache: the pass keeps
// its decoded pictures already, barcodes are cheap to draw again, and the shared cache
// would keep textures beyond the life of the card's window.
Image {
    cache: false
}
