#ifndef CORVALE_MESHVIEW_LIGHT_H
#define CORVALE_MESHVIEW_LIGHT_H

// One light source. Position, ambient, diffuse and specular are stored back to
// back, so Position() also addresses all sixteen floats as one 4x4 matrix
// whose columns are those four values.
class Light {
public:
    Light();

    float* Position() { return _position; }
    void Position(float x, float y, float z, float w);
    float* Ambient() { return _ambient; }
    void Ambient(float r, float g, float b, float a);
    float* Diffuse() { return _diffuse; }
    void Diffuse(float r, float g, float b, float a);
    float* Specular() { return _specular; }
    void Specular(float r, float g, float b, float a);

    float CAttenuation() const { return _cAttenuation; }
    void CAttenuation(float value) { _cAttenuation = value; }
    float LAttenuation() const { return _lAttenuation; }
    void LAttenuation(float value) { _lAttenuation = value; }
    float QAttenuation() const { return _qAttenuation; }
    void QAttenuation(float value) { _qAttenuation = value; }

private:
    float _position[4];
    float _ambient[4];
    float _diffuse[4];
    float _specular[4];
    float _cAttenuation;
    float _lAttenuation;
    float _qAttenuation;

    friend struct LightLayout;
};

#endif
