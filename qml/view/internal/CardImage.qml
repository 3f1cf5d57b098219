import QtQuick

// The pictures of a card stay out of the engine's shared pixmap cache: a picture is
// read from its pass again at the size it is drawn (the image's sourceSize), barcodes
// are cheap to draw again, and the shared cache would keep textures beyond the life of
// the card's window.
Image {
    cache: false

    // `points` rounded to whole pixels at `ratio`. A picture read at the size it is
    // drawn has whole pixels, so a side that follows its aspect ratio is rounded
    // likewise, to come out the same whether or not the picture was scaled.
    function wholePixels(points, ratio) {
        return Math.round(points * ratio) / ratio
    }
}
