// Nanoseconds per matrix operation, on the shapes the programs use.
#include "Matrix.h"
#include "ProjMatrix.h"
#include "ViewMatrix.h"

#include <benchmark/benchmark.h>

namespace {

// The upper 3 x 3 part has determinant 0.619, so BM_Invert has a true inverse to compute.
const float kAffine[16] = {0.8f, 0.1f,  -0.2f, 0.0f, -0.1f, 0.9f,  0.3f,   0.0f,
                           0.2f, -0.3f, 0.7f,  0.0f, 1.0f,  -5.0f, -15.0f, 1.0f};

void BM_RightMult(benchmark::State& state)
{
    Matrix m(0);
    m.Load(kAffine);
    for (auto _ : state) {
        m.RightMult(kAffine);
        // This reload is inside the timed loop, so the reported figure includes one Load.
        m.Load(kAffine);  // keep the values bounded
        benchmark::DoNotOptimize(m.c_array());
    }
}
BENCHMARK(BM_RightMult);

void BM_Invert(benchmark::State& state)
{
    Matrix m(0);
    for (auto _ : state) {
        // Reloading makes every iteration invert the same matrix instead of the previous result;
        // its cost is counted too.
        m.Load(kAffine);
        m.Invert();
        benchmark::DoNotOptimize(m.c_array());
    }
}
BENCHMARK(BM_Invert);

void BM_VecMult(benchmark::State& state)
{
    Matrix m(0);
    m.Load(kAffine);
    float v[4] = {1.0f, 2.0f, 3.0f, 1.0f};
    for (auto _ : state) {
        m.VecMult(v);
        // Only the fourth component is reset, so that the translation keeps applying in full; the
        // other three carry over.
        v[3] = 1.0f;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_VecMult);

void BM_Perspective(benchmark::State& state)
{
    ProjMatrix p(0);
    for (auto _ : state) {
        // Starting from the identity each time keeps iterations independent, at the price of
        // timing the reset as well.
        p.LoadIdentity();
        p.Perspective(70.0f, 1.6f, 1.0f, 150.0f);
        benchmark::DoNotOptimize(p.c_array());
    }
}
BENCHMARK(BM_Perspective);

void BM_Rotate(benchmark::State& state)
{
    ViewMatrix v(0);
    for (auto _ : state) {
        v.LoadIdentity();
        v.Rotate(1.5f, 0.0f, 1.0f, 0.0f);
        benchmark::DoNotOptimize(v.c_array());
    }
}
BENCHMARK(BM_Rotate);

}  // namespace
