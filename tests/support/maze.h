#pragma once
// A maze for walkers: 20 × 20 cells of 3 m (60 × 60 m), walls 0.2 m thick and 2 m high,
// exactly one way between any two cells (a depth-first maze from a fixed seed), on a
// floor whose top is at y = 0. Chase tests and the navigation benchmark share it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace ph::test {

struct MazeBox {
    Vec3 centre, size;  // m
};

inline constexpr int kMazeCells = 20;
inline constexpr float kMazeCell = 3;  // m

// The centre of cell (i, j) on the floor; i along x, j along z, from the -x, -z corner.
inline Vec3 mazeCell(int i, int j) {
    const float half = kMazeCells * kMazeCell / 2;
    return {-half + kMazeCell * (float(i) + 0.5f), 0, -half + kMazeCell * (float(j) + 0.5f)};
}

// The floor first, then the walls that stand.
inline std::vector<MazeBox> mazeBoxes() {
    constexpr int n = kMazeCells;
    constexpr float size = n * kMazeCell, half = size / 2, h = 2, t = 0.2f;
    // openX[i][j]: the wall between (i, j) and (i + 1, j) is open; openZ: towards (i, j + 1).
    std::array<std::array<bool, n>, n> openX{}, openZ{}, seen{};
    uint32_t random = 12345;
    auto next = [&random] {
        random = random * 1664525u + 1013904223u;
        return random >> 8;
    };
    std::vector<std::array<int, 2>> stack{{0, 0}};
    seen[0][0] = true;
    while (!stack.empty()) {
        const auto [i, j] = stack.back();
        int options[4][2], count = 0;
        const int moves[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& m : moves) {
            const int a = i + m[0], b = j + m[1];
            if (a >= 0 && a < n && b >= 0 && b < n && !seen[size_t(a)][size_t(b)]) {
                options[count][0] = a;
                options[count][1] = b;
                ++count;
            }
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int* pick = options[next() % uint32_t(count)];
        const int a = pick[0], b = pick[1];
        if (a != i) openX[size_t(std::min(a, i))][size_t(j)] = true;
        else openZ[size_t(i)][size_t(std::min(b, j))] = true;
        seen[size_t(a)][size_t(b)] = true;
        stack.push_back({a, b});
    }
    std::vector<MazeBox> boxes{{{0, -0.5f, 0}, {size, 1, size}}};
    boxes.push_back({{0, h / 2, -half}, {size + t, h, t}});
    boxes.push_back({{0, h / 2, half}, {size + t, h, t}});
    boxes.push_back({{-half, h / 2, 0}, {t, h, size + t}});
    boxes.push_back({{half, h / 2, 0}, {t, h, size + t}});
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const Vec3 c = mazeCell(i, j);
            if (i + 1 < n && !openX[size_t(i)][size_t(j)])
                boxes.push_back({{c.x + kMazeCell / 2, h / 2, c.z}, {t, h, kMazeCell + t}});
            if (j + 1 < n && !openZ[size_t(i)][size_t(j)])
                boxes.push_back({{c.x, h / 2, c.z + kMazeCell / 2}, {kMazeCell + t, h, t}});
        }
    return boxes;
}

}  // namespace ph::test
