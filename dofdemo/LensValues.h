#ifndef CORVALE_DOFDEMO_LENSVALUES_H
#define CORVALE_DOFDEMO_LENSVALUES_H

// The thin lens of the depth-of-field frame, as the scene holds it: focal
// length and focus distance in eye-space units, the cap of the circle of
// confusion in pixels, the lens diameter, and the scale from the sensor to
// pixels.
struct LensValues {
    float focalLen;
    float Zfocus;
    float maxCoC;
    float Dlens;
    float scale;
};

#endif
