/*
 * Checks the CPU half of drawing without a GL context: how a material changes a shader's render
 * state, how a list is ordered, and which renderers reach it. The first two tests call DrawList
 * directly with shaders registered from source strings. The third builds a small scene and lets
 * SceneRenderer fill the list, with and without an extra draw source. The sorting test identifies
 * draws by their sequence, which counts Add calls from 0.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShaderRegistry.h"

namespace easel {
namespace {

TEST(DrawListTest, MaterialsOverrideTheShaderSurfaceAndCulling) {
    ShaderRegistry shaders;
    shaders.AddSource("Opaque", "", "");
    shaders.AddSource("Clear", "", "// @queue transparent\n// @blend additive\n// @zwrite off\n");
    const ShaderInfo& opaque = shaders.Get("Opaque");
    const ShaderInfo& clear = shaders.Get("Clear");
    Material m("Opaque");
    EXPECT_EQ(DrawList::ResolveState(opaque, nullptr), RenderState{});
    // A material without "_Surface" or "_Cull" changes nothing, so it resolves to the same state
    // as no material.
    EXPECT_EQ(DrawList::ResolveState(opaque, &m), RenderState{});
    m.SetInt("_Surface", 1);
    EXPECT_EQ(DrawList::ResolveState(opaque, &m),
              (RenderState{RenderState::kTransparentQueue, BlendMode::Alpha, false, true, CullMode::Back}));
    EXPECT_EQ(DrawList::ResolveState(clear, &m).blend, BlendMode::Additive) << "the shader's blend stays";
    // The other direction: a shader that declares itself transparent with depth writes off becomes
    // opaque and writes depth again.
    m.SetInt("_Surface", 0);
    EXPECT_FALSE(DrawList::ResolveState(clear, &m).transparent());
    EXPECT_TRUE(DrawList::ResolveState(clear, &m).zWrite);
    m.SetInt("_Cull", 0);
    EXPECT_EQ(DrawList::ResolveState(opaque, &m).cull, CullMode::Off);
}

TEST(DrawListTest, OpaqueFrontToBackThenTransparentBySortingOrderAndBackToFront) {
    ShaderRegistry shaders;
    shaders.AddSource("A", "", "");
    Material opaque("A"), transparent("A");
    transparent.SetInt("_Surface", 1);
    DrawList list;
    // Camera at the origin looking along +z (camera space looks down -z).
    list.Begin(shaders, glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1)), glm::mat4(1.f), true);
    const auto mesh = MeshFactory::Quad();
    const auto add = [&](const Material& m, float z, int order) {
        DrawItem item;
        item.mesh = mesh;
        item.material = &m;
        item.objectToWorld = glm::translate(glm::mat4(1.f), glm::vec3(0, 0, z));
        item.sortingOrder = order;
        list.Add(item);
    };
    add(transparent, 1.f, 0);  // 0
    add(opaque, 5.f, 0);       // 1
    add(transparent, 3.f, 0);  // 2
    add(transparent, 9.f, 1);  // 3: later by sorting order despite being farthest
    add(opaque, 2.f, 0);       // 4
    add(transparent, 3.f, 0);  // 5: same distance as 2, added later
    list.Sort();
    std::vector<std::uint32_t> order;
    for (const DrawItem& d : list.items()) order.push_back(d.sequence);
    // The opaque draws come first by distance, 2 then 5 (sequences 4, 1). Sorting order 0 follows
    // from far to near, 3, 3, 1 (2, 5, 0), the tie keeping the order of adding. Sorting order 1
    // ends the list (3).
    EXPECT_EQ(order, (std::vector<std::uint32_t>{4, 1, 2, 5, 0, 3}));
    EXPECT_FLOAT_EQ(list.items()[2].distance, 3.f);
}

TEST(DrawListTest, CamerasListOnlyVisibleRenderersOnTheirLayers) {
    Scene scene;
    SceneObject* cam = scene.CreateObject("Camera");
    cam->transform().setPosition({0, 0, -10});
    Camera* camera = cam->AddComponent<Camera>();
    // The mask is 1 + 8 = 9, so layers 0 and 3 pass, while layer 4 would need bit 16.
    camera->setCullingMask(1 << 0 | 1 << 3);
    const auto material = std::make_shared<Material>("Unlit/Color");
    const auto make = [&](int layer) {
        SceneObject* o = scene.CreateObject("Quad");
        o->setLayer(layer);
        o->AddComponent<MeshFilter>()->setMesh(MeshFactory::Quad());
        MeshRenderer* r = o->AddComponent<MeshRenderer>();
        r->setSharedMaterial(material);
        return r;
    };
    make(0);
    make(3)->setSharedMaterials({material, material});  // two materials: two draws
    make(4);                                            // culled
    make(0)->setEnabled(false);
    make(0)->gameObject().SetActive(false);
    Destroy(&make(0)->gameObject());
    scene.CreateObject("No filter")->AddComponent<MeshRenderer>();

    // The factory returns no context. Building a list is CPU work, so the test needs none.
    SceneRenderer renderer(std::make_unique<GraphicsDevice>([] { return std::unique_ptr<GLContext>(); }));
    DrawList list;
    renderer.BuildDrawList(*camera, list);
    // One draw comes from the first quad and two from the one with two materials; the other five
    // objects add nothing.
    EXPECT_EQ(list.size(), 3u);
    int extra = 0;
    const int id = renderer.AddDrawSource([&](const Camera&, DrawList& l) {
        ++extra;
        DrawItem item;
        item.mesh = MeshFactory::Quad();
        l.Add(item);
    });
    renderer.BuildDrawList(*camera, list);
    EXPECT_EQ(list.size(), 4u);
    // The scene's quads all have a material, so the draw without one must be the source's.
    const auto fromSource = std::find_if(list.items().begin(), list.items().end(),
                                         [](const DrawItem& d) { return d.material == nullptr; });
    ASSERT_NE(fromSource, list.items().end());
    EXPECT_EQ(fromSource->shader, &renderer.shaders().fallback()) << "no material: the fallback";
    EXPECT_TRUE(renderer.RemoveDrawSource(id));
    EXPECT_FALSE(renderer.RemoveDrawSource(id));
    // The first build ran before the source was added, so only the second one called it.
    EXPECT_EQ(extra, 1);
}

}  // namespace
}  // namespace easel
