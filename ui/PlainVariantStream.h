#pragma once

class QDataStream;
class QVariant;

// Reads one QVariant written with "stream << variant" from data the program did not write itself
// (a document, the clipboard), accepting only plain values: nothing, booleans, numbers, strings,
// byte arrays, dates and times. Any other stored type (a polygon, an image, a user type) would let
// a damaged file make the Qt reader allocate or write without bounds, so it marks the stream
// corrupt instead and leaves `value` invalid. Returns whether the stream is still good.
bool readPlainVariant(QDataStream &in, QVariant &value);
