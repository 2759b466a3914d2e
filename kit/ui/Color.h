/*
 * A plain value type for colours, with a few ready-made ones; components are stored as given,
 * without clamping to the range.
 */
#pragma once

namespace kit {

// A colour in the sRGB space, each component from 0 to 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static Color colorWithRed(double red, double green, double blue, double alpha)
    {
        return { red, green, blue, alpha };
    }
    static Color whiteColor() { return { 1, 1, 1, 1 }; }
    static Color blackColor() { return { 0, 0, 0, 1 }; }
    static Color clearColor() { return { 0, 0, 0, 0 }; }
    static Color lightGrayColor() { return { 2.0 / 3, 2.0 / 3, 2.0 / 3, 1 }; }
    static Color systemBlueColor() { return { 0, 122.0 / 255, 1, 1 }; }

    // Compares the doubles exactly: a red of 0.667 does not equal lightGrayColor's 2.0 / 3.
    bool operator==(const Color&) const = default;
};

} // namespace kit
