#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

namespace nuvaro {

/// @brief The relative luminance of a colour, as the contrast of text and marks is measured.
inline double Luminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

/// @brief The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
inline double Contrast(const QColor& one, const QColor& other) {
    const double a = Luminance(one);
    const double b = Luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace nuvaro
