#ifndef CORVALE_DOFDEMO_SCENEVIEWHOOK_H
#define CORVALE_DOFDEMO_SCENEVIEWHOOK_H

// Another viewpoint for the scene pass, for a caller that draws one frame of
// the scene from several points. Without one the scene pass draws with the
// matrices that advancing the frame left in projm and viewm.
class SceneViewHook {
public:
    virtual ~SceneViewHook() = default;
    // At the start of each scene pass: loads the projection and the view to
    // draw with into projm and viewm.
    virtual void loadView() = 0;
    // Moves the frame's eye-space light position (x, y, z, w) into the
    // hook's view.
    virtual void moveLight(float* position) const = 0;
};

#endif
