#ifndef CORVALE_DOFDEMO_DEMOTIMELINE_H
#define CORVALE_DOFDEMO_DEMOTIMELINE_H

class ViewMatrix;

// The scripted demo, counted in frames: it moves the base view, lowers the
// focus distance and the focal length in fixed windows and sets the light's
// speed. Every window is scaled by the demo speed; all bounds are strict.
class DemoTimeline {
public:
    struct Frame {
        float n;        // frame number, 0 in the first frame
        float speed;    // demo speed
        float cam;      // sum of the elapsed times passed to the scene
        float animRad;  // divisor of the view steps
        bool camMove;   // view-moving rules enabled
    };
    struct Values {
        float& zFocus;
        float& focalLen;
        float& lightSpeed;
    };

    static void Apply(const Frame& frame, ViewMatrix& base, Values values);
};

#endif
