#include "presentation/station_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "presentation/terrain_relief.h"

namespace vallorn {
namespace {

// Vertices this little above the ground level still stand on it (a ramp's deck, a hut's floor).
constexpr float kFootprintGroundBand = 0.3f;
// The terrace lies this far under the station's ground level (a hut's floor stands there).
constexpr float kBankTopGap = 0.02f;
// A side of the bank falls no steeper than this (60 degrees) where it can: it runs out as far
// as that takes over the land falling away before it, at most this far per unit its top stands
// over the land and within the two bounds; it reaches this far into the land at its foot.
constexpr float kBankSteepest = 1.73f;
constexpr float kBankMaxRunPerHeight = 1.9f;
constexpr float kBankMinRun = 0.8f;
constexpr float kBankMaxRun = 14.0f;
constexpr float kBankFoot = 0.3f;
constexpr int kBankRows = 7;  // the points down each side, its top and foot included
// How far apart the sides' points stand along the footprint's edges.
constexpr float kBankEdgeStep = 1.5f;
constexpr int kBankCornerFan = 3;

float BankGround(const TSKIWorld& world, const glm::vec3& p) {
    return world.GroundHeight(TSKIVector(p.x, 0, p.z, 1));
}

// The points down the side from `top` outward along `out`: each stands over the land by
// 1 - smoothstep(s) of what the top does, s running from 0 at the top to 1 at the foot, so the
// side leaves the terrace with a rounded shoulder, falls steepest halfway and meets the land
// along its slant. Where the land stands as high as the top the side only reaches into it.
void BankSide(const TSKIWorld& world, const glm::vec3& top, const glm::vec3& out,
              std::array<glm::vec3, kBankRows>& side) {
    const float over = top.y - BankGround(world, top);
    // Smoothstep falls 1.5 times its mean slope at its steepest, on top of the land's fall.
    constexpr float kLook = 2.0f;
    const float landFall = (BankGround(world, top) - BankGround(world, top + out * kLook)) / kLook;
    const float room = kBankSteepest - landFall;
    const float wanted = room > 0.0f ? 1.5f * over / room : kBankMaxRun;
    const float run =
        std::clamp(std::min(wanted, over * kBankMaxRunPerHeight), kBankMinRun, kBankMaxRun);
    for (int k = 0; k < kBankRows; ++k) {
        const float s = float(k) / float(kBankRows - 1);
        glm::vec3 p = top + out * (over > 0.0f ? run * s : 0.0f);
        const float land = BankGround(world, p);
        const float fall = s * s * (3.0f - 2.0f * s);
        p.y = k == 0 ? top.y : std::min(top.y, land + std::max(over, 0.0f) * (1.0f - fall));
        if (k == kBankRows - 1) p.y = std::min(land - kBankFoot, top.y);
        side[k] = p;
    }
}

// The land's slant at a point, as the terrain is drawn from the heights round it.
glm::vec3 LandNormal(const TSKIWorld& world, const glm::vec3& p) {
    constexpr float kStep = 1.0f;
    const float dx = BankGround(world, p + glm::vec3(kStep, 0, 0)) -
                     BankGround(world, p - glm::vec3(kStep, 0, 0));
    const float dz = BankGround(world, p + glm::vec3(0, 0, kStep)) -
                     BankGround(world, p - glm::vec3(0, 0, kStep));
    return glm::normalize(glm::vec3(-dx, 2.0f * kStep, -dz));
}

void BankVertex(std::vector<gl::TVertex>& out, const glm::vec3& p, const glm::vec3& n,
                const glm::vec4& color) {
    gl::TVertex v;
    v.X = p.x;
    v.Y = p.y;
    v.Z = p.z;
    v.NX = n.x;
    v.NY = n.y;
    v.NZ = n.z;
    v.R = uint8_t(std::clamp(color.r, 0.0f, 1.0f) * 255.0f);
    v.G = uint8_t(std::clamp(color.g, 0.0f, 1.0f) * 255.0f);
    v.B = uint8_t(std::clamp(color.b, 0.0f, 1.0f) * 255.0f);
    v.A = uint8_t(std::clamp(color.a, 0.0f, 1.0f) * 255.0f);
    out.push_back(v);
}

// The unnormalised normal of the triangle a, b, c, its front where they turn anticlockwise.
glm::vec3 BankFaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return glm::cross(b - a, c - a);
}

}  // namespace

glm::vec4 StationBankColour(const glm::vec4& ground, const glm::vec3& normal) {
    // As the ground's picture is lit (terrain_compose_shader.cpp): the relief's shade, cooler
    // in the shade, under the light the terrain shader gives the ground.
    constexpr float kGroundLight = 1.2f;
    const float shade = ReliefShade(normal, kReliefLight);
    const glm::vec3 tint = glm::mix(glm::vec3(0.84f, 0.9f, 1.0f), glm::vec3(1.0f), shade);
    const glm::vec3 c = glm::vec3(ground) * shade * tint * kGroundLight;
    return glm::vec4(glm::min(c, glm::vec3(1.0f)), ground.a);
}

TStationFootprint StationFootprint(const std::vector<gl::TVertex>& vertices, float stationHeight) {
    TStationFootprint f;
    f.Ground = -std::max(stationHeight, 0.0f);
    bool any = false;
    for (const gl::TVertex& v : vertices) {
        if (v.Y > f.Ground + kFootprintGroundBand) continue;
        if (!any) {
            f.X0 = f.X1 = v.X;
            f.Z0 = f.Z1 = v.Z;
            f.Bottom = v.Y;
            any = true;
        }
        f.X0 = std::min(f.X0, v.X);
        f.X1 = std::max(f.X1, v.X);
        f.Z0 = std::min(f.Z0, v.Z);
        f.Z1 = std::max(f.Z1, v.Z);
        f.Bottom = std::min(f.Bottom, v.Y);
    }
    return f;
}

glm::vec3 StationPointInWorld(const glm::vec3& station, float yaw, const glm::vec3& model) {
    const float c = std::cos(yaw), s = std::sin(yaw);
    return station + glm::vec3(c * model.x + s * model.z, model.y, -s * model.x + c * model.z);
}

void AddStationBank(const TSKIWorld& world, const TStationFootprint& footprint,
                    const glm::vec3& station, float yaw, const glm::vec4& color,
                    std::vector<gl::TVertex>& out) {
    if (footprint.Empty() || !world.HasGrid()) return;
    const float top = footprint.Ground - kBankTopGap;
    // The rectangle's corners anticlockwise seen from above, and the ring of sides round it:
    // along each edge with the edge's outward direction, and a fan of directions at each corner.
    const glm::vec3 corner[4] = {{footprint.X0, top, footprint.Z0},
                                 {footprint.X0, top, footprint.Z1},
                                 {footprint.X1, top, footprint.Z1},
                                 {footprint.X1, top, footprint.Z0}};
    const glm::vec3 outward[4] = {{-1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, -1}};
    std::vector<std::array<glm::vec3, kBankRows>> sides;
    bool needed = false;
    auto add = [&](const glm::vec3& model, const glm::vec3& direction) {
        const glm::vec3 p = StationPointInWorld(station, yaw, model);
        const glm::vec3 d = StationPointInWorld(glm::vec3(0.0f), yaw, direction);
        BankSide(world, p, glm::normalize(d), sides.emplace_back());
        needed = needed || BankGround(world, p) < p.y - 0.05f;
    };
    for (int e = 0; e < 4; ++e) {
        const glm::vec3 &a = corner[e], &b = corner[(e + 1) % 4];
        const int steps = std::max(1, int(std::ceil(glm::length(b - a) / kBankEdgeStep)));
        for (int k = 0; k < steps; ++k) add(glm::mix(a, b, float(k) / float(steps)), outward[e]);
        for (int k = 0; k <= kBankCornerFan; ++k) {
            const float t = float(k) / float(kBankCornerFan);
            add(b, glm::normalize(glm::mix(outward[e], outward[(e + 1) % 4], t)));
        }
    }
    if (!needed) return;
    // Each point is shaded for the mean slant of the faces round it, and the foot for the
    // land's, so that the sides round off into the land without a seam.
    const size_t n = sides.size();
    std::vector<std::array<glm::vec3, kBankRows>> normals(n);
    for (auto& column : normals) column.fill(glm::vec3(0.0f));
    for (size_t k = 0; k < n; ++k) {
        const size_t next = (k + 1) % n;
        for (int r = 0; r + 1 < kBankRows; ++r) {
            // Seen from outside the ring runs clockwise: down, then along, is anticlockwise.
            const glm::vec3 face =
                BankFaceNormal(sides[k][r], sides[k][r + 1], sides[next][r + 1]) +
                BankFaceNormal(sides[k][r], sides[next][r + 1], sides[next][r]);
            for (const auto& [c, row] : {std::pair{k, r}, {k, r + 1}, {next, r}, {next, r + 1}})
                normals[c][row] += face;
        }
    }
    for (size_t k = 0; k < n; ++k) {
        for (int r = 0; r < kBankRows; ++r) {
            const float len = glm::length(normals[k][r]);
            normals[k][r] = r == kBankRows - 1 ? LandNormal(world, sides[k][r])
                            : len > 1e-6f      ? normals[k][r] / len
                                               : glm::vec3(0, 1, 0);
        }
    }
    auto vertex = [&](size_t k, int r) {
        BankVertex(out, sides[k][r], normals[k][r], StationBankColour(color, normals[k][r]));
    };
    for (size_t k = 0; k < n; ++k) {
        const size_t next = (k + 1) % n;
        for (int r = 0; r + 1 < kBankRows; ++r) {
            for (const auto& [c, row] :
                 {std::pair{k, r}, {k, r + 1}, {next, r + 1}, {k, r}, {next, r + 1}, {next, r}})
                vertex(c, row);
        }
    }
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 c0 = StationPointInWorld(station, yaw, corner[0]);
    const glm::vec3 c1 = StationPointInWorld(station, yaw, corner[1]);
    const glm::vec3 c2 = StationPointInWorld(station, yaw, corner[2]);
    const glm::vec3 c3 = StationPointInWorld(station, yaw, corner[3]);
    const glm::vec4 flat = StationBankColour(color, up);
    for (const glm::vec3& p : {c0, c1, c2, c0, c2, c3}) BankVertex(out, p, up, flat);
}

}  // namespace vallorn
