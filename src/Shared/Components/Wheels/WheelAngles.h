#pragma once
// The angle rules of a wheel of n equal slices. Slice i sits i * 360 / n
// degrees clockwise from slice 0, which rests under the pointer; turning the
// wheel by i * 360 / n degrees (plus or minus whole turns) brings slice i to
// the pointer. A positive angle turns counter-clockwise on screen.

namespace Quorvel::Common::Components::WheelAngles {

// The whole turn of a spin that lands on slice `index` of `count` after
// `numberOfSpins` extra turns: positive when `clockwise` is true (the sign
// of the angle, not the sense on screen), negative otherwise.
float LandingTurn(int index, int count, int numberOfSpins, bool clockwise);

// A negative angle brought to 0 or above by whole turns; others unchanged.
float Normalised(float angle);

// The slice whose centre is nearest the pointer at a normalised angle.
int SliceUnderPointer(float angle, int count);

// The slice boundary last passed at a normalised angle (ticks change here).
int TickSlice(float angle, int count);

}  // namespace Quorvel::Common::Components::WheelAngles
