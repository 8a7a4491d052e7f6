#pragma once

// A component whose drawing follows a scale factor of its own. The editor scales its whole content with one
// transform and never sets these factors, so they stay 1 unless another owner sets them.
class Scalable
{
public:
    virtual ~Scalable() = default;

    // A changed factor is stored, handed to every direct child that is Scalable (in child order) and, for a
    // component, followed by a new layout.
    virtual void setScaleFactor (float newScaleFactor);
    float getScaleFactor() const noexcept { return scaleFactor; }

protected:
    float scaleFactor = 1.0f;
};
