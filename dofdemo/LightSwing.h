#ifndef CORVALE_DOFDEMO_LIGHTSWING_H
#define CORVALE_DOFDEMO_LIGHTSWING_H

// The light's z runs up to 10, turns, runs down to -10 and turns again; it
// may pass either bound by one step before turning.
class LightSwing {
public:
    static void Step(float& z, bool& increasing, float dt, float speed);
};

#endif
