#include "platform/physics/segment_box.h"

#include <algorithm>
#include <utility>

namespace ph {

// Along the segment each axis lies below the box, across it or above it, and changes
// only where the segment crosses one of the box's face planes. Between two crossings
// the squared distance is a sum of squares of linear terms (one per axis outside), a
// quadratic whose least value has a closed form; the least of those is the answer.
float segmentBoxDistanceSquared(Vec3 a, Vec3 b, Vec3 half) {
    const float p[3] = {a.x, a.y, a.z};
    const float d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float h[3] = {half.x, half.y, half.z};
    float cuts[8] = {0, 1};  // the segment's parameter: its ends and up to six crossings
    int n = 2;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (float face : {-h[i], h[i]}) {
            const float t = (face - p[i]) / d[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight: an insertion sort
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    float best = 3.4e38f;
    for (int k = 0; k + 1 < n; ++k) {
        const float lo = cuts[k], hi = cuts[k + 1];
        if (hi <= lo) continue;  // a crossing counted twice
        // Each axis outside the box in this piece adds (c + t d)², c its offset from the face.
        const float mid = 0.5f * (lo + hi);
        float c[3] = {0, 0, 0}, dOut[3] = {0, 0, 0};
        float dd = 0, cd = 0;
        for (int i = 0; i < 3; ++i) {
            const float x = p[i] + mid * d[i];
            if (x > h[i]) c[i] = p[i] - h[i];
            else if (x < -h[i]) c[i] = p[i] + h[i];
            else continue;
            dOut[i] = d[i];
            dd += d[i] * d[i];
            cd += c[i] * d[i];
        }
        const float t = std::clamp(dd > 0 ? -cd / dd : lo, lo, hi);
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
            const float g = c[i] + t * dOut[i];
            sum += g * g;
        }
        best = std::min(best, sum);
        if (best == 0) break;  // inside the box along this piece
    }
    return best;
}

}  // namespace ph
