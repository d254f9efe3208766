// Where two images differ, as text for a failure message.
#pragma once

#include <QImage>

#include <string>

namespace pixeltest {

// How many pixels differ, and the first few of them.
inline std::string differences(const QImage& got, const QImage& want) {
    std::string out;
    int n = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y) && n++ < 8)
                out += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    return std::to_string(n) + " pixels differ:" + out;
}

} // namespace pixeltest
