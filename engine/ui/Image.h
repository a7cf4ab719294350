#pragma once
// A UI graphic showing a sprite (or a plain colour without one): stretched, nine-sliced
// by the sprite's border, or filled part way horizontally, vertically or radially, as
// progress bars and dials do.

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

class Image final : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    /// Fill origins per method (values of fillOrigin).
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    [[nodiscard]] const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void sprite(std::shared_ptr<Sprite> value);
    [[nodiscard]] Type type() const { return _type; }
    void type(Type value);
    /// Keeps the sprite's aspect inside the rectangle (simple and filled images).
    [[nodiscard]] bool preserveAspect() const { return _preserveAspect; }
    void preserveAspect(bool value);
    /// Whether a sliced image draws its middle. [Usual: true]
    [[nodiscard]] bool fillCenter() const { return _fillCenter; }
    void fillCenter(bool value);
    [[nodiscard]] FillMethod fillMethod() const { return _fillMethod; }
    void fillMethod(FillMethod value);
    /// Part shown of a filled image. [Limit: 0..1]
    [[nodiscard]] float fillAmount() const { return _fillAmount; }
    void fillAmount(float value);
    /// Direction of radial fills as seen on screen. [Usual: true]
    [[nodiscard]] bool fillClockwise() const { return _fillClockwise; }
    void fillClockwise(bool value);
    /// Where the fill starts: one of the Origin enumerations as an int.
    [[nodiscard]] int fillOrigin() const { return _fillOrigin; }
    void fillOrigin(int value);

    /// Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    [[nodiscard]] std::shared_ptr<Texture> mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    friend struct ImageFields;
    [[nodiscard]] Rect DrawingRect() const;
    [[nodiscard]] float UnitsPerPixel() const;
    void AddSliced(VertexHelper& vh, const Rect& r, const Rect& uv) const;

    std::shared_ptr<Sprite> _sprite;
    Type _type = Type::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    int _fillOrigin = 0;
};

/// Engine-internal: the geometry of a filled quad over `rect` with texture rectangle `uv`.
void AddFilledQuad(VertexHelper& vh, const Rect& rect, const Rect& uv, const Color& color, Image::FillMethod method, int origin,
                   float amount, bool clockwise);

}  // namespace engine
