#pragma once
// What the browser page tells the game beyond SDL's events: the edges a phone covers
// (a notch, rounded corners), and the phone keyboard.
//
// The phone keyboard: A phone raises its keyboard only for an
// editable element of the page, never for the canvas: the page keeps one over each
// input field the game shows (where the field is drawn, and only where nothing lies
// on top of it), of the field's kind (e-mail, password, digits). A tap on the field
// is a tap on that element, so the keyboard comes up; what is typed there goes into
// the field, Enter submits and Tab moves on as on the desktop. Nothing off the page.
namespace slots {

class World;

// Once a frame: reads the covered edges, takes what the page's elements received, then
// tells the page where the fields are now. `cssPerPixel`: the page's pixels per drawn pixel.
void SyncWebPage(World& world, float cssPerPixel);

}  // namespace slots
