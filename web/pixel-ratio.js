// The page's drawing resolution: the device's pixel ratio, up to what the frame budget
// allows. SDL asks this whenever it sizes the canvas; the page (shell.html) keeps the cap.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function() {
    var device = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Module.slotsPixelRatioCap;
    return typeof cap == 'number' && cap > 0 ? Math.min(device, cap) : device;
  },
});
