// Extensions: rectangles, box corners, small vector operations, colour and markup texts,
// form posts.

#include <cmath>
#include <cstdio>

#include "framework/Extensions.h"
#include "framework/MathHelper.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

Rect Extensions::Translate(const Rect& rect, float x, float y) { return {rect.x + x, rect.y + y, rect.width, rect.height}; }

// Takes the outermost edge on each side, so a gap between the two is covered as well: x ranges 0
// to 2 and 5 to 6 give 0 to 6.
Rect Extensions::Combine(const Rect& thisRect, const Rect& otherRect) {
    return Rect::MinMaxRect(std::min(thisRect.xMin(), otherRect.xMin()), std::min(thisRect.yMin(), otherRect.yMin()),
                            std::max(thisRect.xMax(), otherRect.xMax()), std::max(thisRect.yMax(), otherRect.yMax()));
}

void Extensions::ForEachCorner(const engine::Bounds& bounds, const std::function<void(const Vector3&)>& action) {
    Vector3 c = bounds.center(), e = bounds.extents();
    // Neighbours in this list differ in one axis only, so the order walks along box edges: four
    // corners at +z, then four at -z. `action` must not be empty, since calling an empty
    // std::function throws.
    const Vector3 corners[8] = {
        {c.x + e.x, c.y + e.y, c.z + e.z}, {c.x - e.x, c.y + e.y, c.z + e.z}, {c.x - e.x, c.y - e.y, c.z + e.z},
        {c.x + e.x, c.y - e.y, c.z + e.z}, {c.x + e.x, c.y - e.y, c.z - e.z}, {c.x + e.x, c.y + e.y, c.z - e.z},
        {c.x - e.x, c.y + e.y, c.z - e.z}, {c.x - e.x, c.y - e.y, c.z - e.z},
    };
    for (const Vector3& corner : corners) action(corner);
}

// The division is unguarded: a zero component in `other` gives an infinity or NaN in that
// component, not an exception.
Vector2 Extensions::Divide(const Vector2& targ, const Vector2& other) { return {targ.x / other.x, targ.y / other.y}; }

Vector2 Extensions::Multiply(const Vector2& targ, const Vector2& other) { return {targ.x * other.x, targ.y * other.y}; }

float Extensions::MagnitudeXZ(const Vector3& targ) { return std::sqrt(SqrMagnitudeXZ(targ)); }

Vector3 Extensions::WrapAngles(const Vector3& v) {
    return {MathHelper::Wrap(v.x, -180.0f, 180.0f), MathHelper::Wrap(v.y, -180.0f, 180.0f),
            MathHelper::Wrap(v.z, -180.0f, 180.0f)};
}

std::string Extensions::ToRGBHash(const engine::Color& colour) {
    auto hex = [](float channel) {
        // Truncation toward zero; the wide type keeps out-of-range channels defined.
        double scaled = std::trunc(static_cast<double>(channel) * 255.0);
        // Infinities and NaN become 0, and the clamp keeps the cast within the range of long long.
        // 0.5 scales to 127.5, truncates to 127 and prints as 7F.
        long long value = std::isfinite(scaled) ? static_cast<long long>(std::fmax(-1e15, std::fmin(1e15, scaled))) : 0;
        // The clamp limits a channel to 13 hex digits, so sign, digits and terminator fit.
        // Channels above 1 may take more than two digits: 2.0 gives 510, printed as 1FE.
        char buffer[24];
        // The X conversion takes an unsigned value, so the sign is printed by hand before the
        // magnitude: -0.5 gives -7F.
        if (value < 0) std::snprintf(buffer, sizeof buffer, "-%02llX", static_cast<unsigned long long>(-value));
        else std::snprintf(buffer, sizeof buffer, "%02llX", static_cast<unsigned long long>(value));
        return std::string(buffer);
    };
    return "#" + hex(colour.r) + hex(colour.g) + hex(colour.b);
}

std::string Extensions::PrintFormatXML(std::string_view xml) {
    std::string text;
    // Reserves the input length only; a replaced bracket adds three bytes, so the string may still
    // grow.
    text.reserve(xml.size());
    for (char c : xml) {
        if (c == '<') text += "&lt;";
        else if (c == '>') text += "&gt;";
        else text += c;
    }
    return text;
}

std::shared_ptr<engine::WebRequest> Extensions::HttpPost(const std::string& url,
                                                         const std::map<std::string, std::string>& post) {
    std::vector<engine::WebFormField> fields;
    fields.reserve(post.size());
    // The map hands out its entries sorted by name, so the field order depends on the names and
    // not on the order of insertion.
    for (const auto& [name, value] : post) fields.push_back({name, value});
    return engine::WebRequest::PostForm(url, fields);
}
