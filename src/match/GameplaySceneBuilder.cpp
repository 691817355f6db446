/*
 * Builds the whole gameplay scene in code and hands back the handles the program needs. The order
 * matters: level templates come first, then the user interface and controls, the characters, the
 * pets and the arrow, because later steps take pointers made by earlier ones. Objects whose
 * components need filled fields are created inactive, given their values and only then woken, with
 * the match driver last. Small helpers make the repeated parts, such as bodies, radars, view cones
 * and x-ray discs, and the build joins them up. Button actions are bound at the end and look up
 * the driver when clicked.
 */
#include "match/GameplaySceneBuilder.h"

#include <algorithm>
#include <array>
#include <string>

#include <spdlog/spdlog.h>

#include "characters/CharacterModelBuilder.h"
#include "characters/CharacterAnimator.h"
#include "characters/HiderController.h"
#include "characters/ControlsSelectionManager.h"
#include "characters/Joystick.h"
#include "characters/PlayerControllerNew.h"
#include "characters/RadarHandler.h"
#include "characters/SeekerController.h"
#include "characters/ai/NpcController.h"
#include "characters/ai/NpcPowerups.h"
#include "characters/CharacterPool.h"
#include "characters/ai/SeekerFOV.h"
#include "characters/ai/PortalLook.h"
#include "characters/ai/Teleport.h"
#include "content/ArenaBuilder.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPanel.h"
#include "frontend/FakeScoreManager.h"
#include "frontend/GameplayUI.h"
#include "frontend/MenuScreens.h"
#include "frontend/RateUsManager.h"
#include "frontend/SFXController.h"
#include "frontend/SettingsScreen.h"
#include "frontend/SplashScreen.h"
#include "frontend/Toast.h"
#include "frontend/TutorialSteps.h"
#include "frontend/UIController.h"
#include "frontend/UiBuild.h"
#include "frontend/WalletBar.h"
#include "level/Collectables.h"
#include "level/ConfettiBurst.h"
#include "match/ArrowSelection.h"
#include "match/BossSpawnManager.h"
#include "match/CameraFollowerFixed.h"
#include "level/LevelObjectsBuilder.h"
#include "match/GameManagerFixed.h"
#include "match/GameManagerNew.h"
#include "match/LoadPowerups.h"
#include "match/VisualEffects.h"
#include "characters/CharacterMaterial.h"
#include "match/PetsController.h"
#include "match/SmoothFollowPlayer.h"
#include "progression/DailyMission.h"
#include "progression/DailyTimeTracker.h"
#include "progression/ProgressionScreens.h"
#include "progression/RewardHandler.h"
#include "progression/InventoryManager.h"
#include "progression/KeyChestManager.h"
#include "services/AdsManager.h"
#include "services/AdsSceneParts.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/GameLayers.h"

namespace hideseek {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Transform;
using engine::Vector3;
using engine::Vector4;

// The block that sets up unwoken characters names hiders 0 to 4 one by one, so it has to change
// along with this count: a smaller number would make it index past the end of the list, and a
// larger one would leave the extra hiders out of it.
constexpr int kComputerHiders = 5;
constexpr float kCatchRadius = 1.2f;   // m, the radar ring of a seeker
constexpr float kAlertHeight = 2.6f;   // m above a seeker's feet, over its head
constexpr int kConfettiPieces = 40;
constexpr float kTrapSeconds = 2.5f;  // s a trap shows on a hit character, as long as a computer one is frozen
constexpr int kNameCharacters = 16;    // the player's name, as long as a label over a head can be
constexpr float kPortalRadius = 0.8f;  // m; arena points keep this far from walls
const Vector4 kPortalColour{0.62f, 0.32f, 0.95f, 1.0f};
const Vector4 kPortalCoolingColour{0.45f, 0.45f, 0.5f, 1.0f};

// Calls through a function pointer cannot use default arguments, so each call made through this
// short name has to pass every argument.
constexpr auto* Child = &UiBuild::Child;

// Finds one named point of an arena by its path. A null root gives null silently, while a missing
// point gives null and a warning naming the arena, so callers store the result without stopping
// the build.
GameObject* Point(GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    Transform* t = root->transform().Find(path);
    if (!t) spdlog::warn("Scene builder: arena {} has no point {}", root->name, path);
    return t ? &t->gameObject() : nullptr;
}

// Collects the direct children of a group in their order in the hierarchy. A missing root or group
// gives an empty list with no warning, unlike Point.
std::vector<Ref<GameObject>> Points(GameObject* root, const std::string& group) {
    std::vector<Ref<GameObject>> out;
    Transform* g = root ? root->transform().Find(group) : nullptr;
    if (!g) return out;
    for (Transform* c : g->children()) out.emplace_back(&c->gameObject());
    return out;
}

// Each portal pair's two ends get a trigger and a Teleport pointing at the other end.
void AddPortals(Scene& scene, GameObject* arena, const content::ArenaData& data) {
    Transform* group = arena ? arena->transform().Find("Points/Portals") : nullptr;
    if (!group) return;
    // Pair i in the hierarchy takes its settings from entry i of the data, so both have to be in
    // the same order. The loop stops at the shorter of the two, which leaves surplus pairs without
    // portals.
    for (size_t i = 0; i < data.portals.size() && i < group->children().size(); ++i) {
        Transform* pair = group->children()[i];
        Transform* a = pair->Find("A");
        Transform* b = pair->Find("B");
        // A pair that lacks an end is skipped before anything is added to it, so no end is left
        // with a portal that leads nowhere.
        if (!a || !b) continue;
        std::array<Teleport*, 2> ends{};
        for (int k = 0; k < 2; ++k) {
            GameObject& end = (k == 0 ? a : b)->gameObject();
            auto* trigger = end.AddComponent<engine::SphereCollider>();
            trigger->SetTrigger(true);
            // Keeps the scenery layer out of the trigger, so the floor and props around the portal
            // do not count as something entering it.
            trigger->SetExcludeLayers(layers::Scenery);
            trigger->SetRadius(kPortalRadius);
            trigger->SetCenter({0.0f, 0.5f, 0.0f});
            auto* portal = end.AddComponent<Teleport>();
            PortalLook::Build(scene, end, *portal, kPortalRadius, kPortalColour, kPortalCoolingColour);
            // Both ends of a pair get the same cool-down, taken from the pair's one data entry.
            portal->portalCoolDownTimer = data.portals[i].coolDown;
            ends[static_cast<size_t>(k)] = portal;
        }
        // The links are crossed once the loop has filled both entries: the portal at A leads to B
        // and the one at B leads to A.
        ends[0]->teleportPosition = &b->gameObject();
        ends[1]->teleportPosition = &a->gameObject();
    }
}

// Pickups and portals are added to the template itself, not at level load, so they are already
// part of what gets copied. Level, bonus and boss arenas all go through here and so are built
// alike.
GameObject* Arena(Scene& scene, const content::ArenaData& data, const content::ContentLibrary& content,
                  GameObject* templates) {
    GameObject* root = content::ArenaBuilder::Build(scene, data, &templates->transform());
    LevelObjectsBuilder::AddPickups(scene, root, data, content.throwables(), templates);
    AddPortals(scene, root, data);
    return root;
}

// Lists the model names in roster order. Every character gets the same list, so an index into it
// means the same model for all of them.
std::vector<std::string> ModelNames(const content::ContentLibrary& content) {
    std::vector<std::string> names;
    for (const auto& c : content.roster().characters) names.push_back(c.name);
    return names;
}

// Gives a character its physical presence. The rigidbody is kinematic, so forces and collisions do
// not push it and its position is left to the movement code or the navigation agent.
void Body(GameObject* go, int layer) {
    go->SetLayer(layer);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    go->AddComponent<engine::CapsuleCollider>();
}

// Builds the catching zone of a seeker as a trigger on a child object, apart from the capsule on
// the root. The returned renderer is the visible ring, which the build collects into the driver's
// list of seeker markers.
engine::MeshRenderer* Radar(Scene& scene, GameObject* owner) {
    GameObject* radar = Child(scene, "Radar", owner);
    // On this layer the large sphere does not get in the way of raycasts that would otherwise hit
    // it before the character or wall behind it.
    radar->SetLayer(layers::IgnoreRaycast);
    auto* trigger = radar->AddComponent<engine::SphereCollider>();
    trigger->SetTrigger(true);
    trigger->SetExcludeLayers(layers::Scenery);
    trigger->SetRadius(kCatchRadius);
    trigger->SetCenter({0.0f, 1.0f, 0.0f});
    auto* handler = radar->AddComponent<RadarHandler>();
    GameObject* ring = Child(scene, "Ring", radar);
    auto* mesh = ring->AddComponent<engine::MeshRenderer>();
    mesh->shape = engine::MeshRenderer::Shape::Cylinder;
    mesh->color = {1.0f, 0.2f, 0.2f, 0.35f};
    // Scale is a full width, so the radius is doubled: 1.2 m gives a disc 2.4 m across, whose edge
    // matches the trigger. Both come from the same constant, so what the player sees and what
    // catches stay equal.
    mesh->scale = {kCatchRadius * 2.0f, 0.02f, kCatchRadius * 2.0f};
    mesh->look = engine::MeshRenderer::Look::Glow;
    // The ring starts hidden, but the trigger on its parent stays active. The handler can switch
    // the ring through radarDisplay without affecting the catching zone.
    ring->SetActive(false);
    handler->radarDisplay = ring;
    return mesh;
}

// The x-ray sight of a seeker: the scan disc, the radial mask and the ring at its feet.
VisualEffects* Sight(Scene& scene, GameObject* owner, bool isPlayer) {
    GameObject* go = Child(scene, "XRaySight", owner);
    auto* sight = go->AddComponent<VisualEffects>();
    sight->isPlayer = isPlayer;
    sight->seeker = owner;
    // Each layer number becomes one bit, and the five bits are joined into a mask that is tested
    // with a bitwise and. Victim is the layer Character puts hiders on; a layer left out here is
    // not part of what the sight covers.
    sight->layer = (1u << layers::Victim) | (1u << layers::Invisible) | (1u << layers::PassingWall) |
                   (1u << layers::InvisiblePassingwall) | (1u << layers::Busted);
    // Makes a read-only material held by shared pointer. Each call of Sight creates its own four,
    // so the player's seeker and the computer one do not share them.
    const auto look = [](const char* name, Vector4 colour) {
        return std::make_shared<const CharacterMaterial>(CharacterMaterial{name, colour});
    };
    sight->circularBlue = look("X-ray ring blue", {0.2f, 0.55f, 1.0f, 0.6f});
    sight->circularRed = look("X-ray ring red", {1.0f, 0.25f, 0.2f, 0.45f});
    sight->radialBlue = look("X-ray mask blue", {0.3f, 0.65f, 1.0f, 0.25f});
    sight->radialRed = look("X-ray mask red", {1.0f, 0.3f, 0.25f, 0.15f});
    GameObject* scan = Child(scene, "Scan", go);
    auto* disc = scan->AddComponent<engine::MeshRenderer>();
    disc->shape = engine::MeshRenderer::Shape::Cylinder;
    disc->color = {0.3f, 0.65f, 1.0f, 0.18f};
    // The disc starts with no width and its renderer disabled, so it has to be both enabled and
    // widened before anything shows. Its thickness is already set and needs no change.
    disc->scale = {0.0f, 0.01f, 0.0f};
    disc->offset = {0.0f, 0.05f, 0.0f};
    disc->SetEnabled(false);
    sight->cameraEffect = disc;
    GameObject* mask = Child(scene, "RadialMask", go);
    auto* maskRing = mask->AddComponent<engine::MeshRenderer>();
    maskRing->shape = engine::MeshRenderer::Shape::Cylinder;
    maskRing->scale = {1.0f, 0.02f, 1.0f};
    maskRing->offset = {0.0f, 0.08f, 0.0f};
    maskRing->seeThrough = true;
    sight->radialRed->ApplyTo(*maskRing);
    // Set again after ApplyTo, so the mask is drawn through walls whatever the material wrote to
    // the renderer.
    maskRing->seeThrough = true;
    // Here the whole object is switched off, while the scan disc above has only its renderer
    // disabled. Code that shows them has to use the matching switch: drmEffect as an object and
    // cameraEffect as a renderer.
    mask->SetActive(false);
    sight->drmEffect = mask;
    sight->radial = maskRing;
    GameObject* ring = Child(scene, "XRayRing", go);
    auto* feet = ring->AddComponent<engine::MeshRenderer>();
    feet->shape = engine::MeshRenderer::Shape::Cylinder;
    feet->scale = {1.4f, 0.02f, 1.4f};
    feet->offset = {0.0f, 0.04f, 0.0f};
    // The ring at the feet starts red and, unlike the disc and the mask, is neither disabled nor
    // deactivated here. The blue material is kept beside it on the sight for the other state.
    sight->circularRed->ApplyTo(*feet);
    sight->circular = feet;
    return sight;
}

// The mud marker a throwable's hit shows on the floor under a character for a moment, tinted with
// the selected throwable's colour by the match driver.
engine::MeshRenderer* MudMarker(Scene& scene, GameObject* owner) {
    GameObject* go = Child(scene, "MudMarker", owner);
    auto* mark = go->AddComponent<engine::MeshRenderer>();
    mark->shape = engine::MeshRenderer::Shape::Cylinder;
    mark->scale = {1.8f, 0.01f, 1.8f};
    // The flat discs under a character lie at different heights: this marker at 0.03, the x-ray
    // ring at 0.04, the scan at 0.05 and the mask at 0.08. Equal heights would make overlapping
    // discs flicker against each other.
    mark->offset = {0.0f, 0.03f, 0.0f};
    mark->color = {0.45f, 0.3f, 0.15f, 0.6f};
    go->SetActive(false);
    return mark;
}

// Gives a seeker its field of view. The SeekerFOV component sits on the character itself while the
// drawn cone is a child, and the component receives that one renderer twice, as the mesh to shape
// and as the material to colour.
void Cone(Scene& scene, GameObject* owner, bool sees) {
    GameObject* cone = Child(scene, "Cone", owner);
    auto* mesh = cone->AddComponent<engine::MeshRenderer>();
    mesh->shape = engine::MeshRenderer::Shape::Custom;
    mesh->color = {1.0f, 0.1f, 0.1f, 0.3f};
    mesh->look = engine::MeshRenderer::Look::Cone;
    auto* fov = owner->AddComponent<SeekerFOV>();
    fov->viewMeshFilter = mesh;
    fov->MyMaterial = mesh;
    // The standing extra character sights nobody.
    fov->targetMask = sees ? (1u << layers::Victim) : 0u;
    // Only the Wall layer blocks the view. An object on another layer, PassingWall included, does
    // not hide a character behind it.
    fov->obstructionMask = 1u << layers::Wall;
}

// An inactive character root with its body; the caller fills the fields and wakes it.
template <class T>
T* Character(Scene& scene, const std::string& name, role r, behavior b, const std::vector<std::string>& models) {
    GameObject* go = scene.CreateGameObject(name);
    // The root is made inactive before any component is added, so nothing wakes while its fields
    // are still empty. Callers must finish filling fields before they activate it.
    go->SetActive(false);
    // Hiders go on the Victim layer, the one the view cones target and the x-ray mask includes.
    // Seekers stay on Default, so cones do not pick up other seekers.
    Body(go, b == behavior::hider ? layers::Victim : layers::Default);
    if (b == behavior::seeker) go->tag = "Seeker";
    // Only computer characters walk by navigation agent; the two player bodies get a
    // PlayerControllerNew fed by the joystick instead.
    if (r == role::npc) go->AddComponent<engine::NavMeshAgent>();
    T* c = go->AddComponent<T>();
    if (r == role::npc) go->AddComponent<NpcPowerups>();
    c->myRole = r;
    c->myBehavior = b;
    c->allPlayers_Names = models;
    return c;
}

constexpr auto* MakeButton = &UiBuild::Button;

// The window title of each screen, as the player reads it.
std::string PanelTitle(hideseek::Panel which) {
    using P = hideseek::Panel;
    switch (which) {
    case P::Home: return "Hide and Seek";
    case P::MainMenu: return "Main menu";
    case P::Gameplay: return "Match";
    case P::Complete: return "Level complete";
    case P::Fail: return "Level failed";
    case P::CharacterSelection: return "Characters";
    case P::ReviveScreen: return "Revive?";
    case P::ThrowableSelection: return "Throwables";
    case P::GetNow: return "Get it now";
    case P::GetNowItems: return "Get items now";
    case P::BonusLevel: return "Bonus level";
    case P::InApp: return "Shop";
    case P::LoadingAd: return "Loading advert";
    case P::LeaderBoard: return "Leaderboard";
    case P::BossLevel: return "Boss level";
    case P::KeyRewardPanel: return "Key chest";
    case P::PetsSelection: return "Pets";
    case P::GetNowPet: return "Get this pet now";
    }
    // The switch has no default, so a panel without a case ends up here and shows its enum name as
    // the title. A newly added panel therefore works before anyone words a title for it.
    return std::string(NameOf(which));
}

// Names the object after the enum value but titles it for the player, so wording can change
// without touching the object names. Every panel starts hidden.
GameObject* MakePanel(Scene& scene, hideseek::Panel which, GameObject* canvas) {
    GameObject* go = Child(scene, std::string(NameOf(which)), canvas);
    go->AddComponent<engine::UIPanel>()->title = PanelTitle(which);
    go->SetActive(false);
    return go;
}

constexpr auto* Label = &UiBuild::Label;

// Makes the inactive-parented model of one pet. The index stored in the controller is the pet's
// place in the content list, which is also its place in the driver's allPets.
GameObject* PetTemplate(Scene& scene, const content::PetData& pet, int index, GameObject* parent) {
    GameObject* go = Child(scene, "Pet " + pet.name, parent);
    auto* mesh = go->AddComponent<engine::MeshRenderer>();
    // Only a box body is drawn as a box; every other body shape falls back to a sphere.
    mesh->shape = pet.look.body == content::BodyShape::box ? engine::MeshRenderer::Shape::Box
                                                           : engine::MeshRenderer::Shape::Sphere;
    const float size = pet.look.height * pet.look.scale;
    mesh->scale = {size, size, size};
    // The offset places the middle of the body, so half its size is added to keep the underside at
    // the hover height. With a hover height of 0.5 and a size of 0.4 the middle is at 0.7 and the
    // underside at 0.5.
    mesh->offset = {0.0f, pet.hoverHeight + size * 0.5f, 0.0f};
    mesh->color = {pet.look.bodyColor, 1.0f};
    mesh->shadowRadius = size * 0.45f;
    auto* controller = go->AddComponent<PetsController>();
    controller->petIndex = index;
    controller->defaultColor = mesh->color;
    controller->body = mesh;
    return go;
}

}  // namespace

// Gives the joystick of the layout in use, searching inactive children too, so a hidden layout
// still yields its stick. Without a driver, a chosen layout or a joystick in it, the first
// layout's stick is returned.
Joystick* GameplayScene::Stick() const {
    if (manager && manager->currentControls)
        if (auto* chosen = manager->currentControls->GetComponentInChildren<Joystick>(true)) return chosen;
    return joystick;
}

GameplayScene GameplaySceneBuilder::Build(Scene& scene, const content::ContentLibrary& content) {
    RegisterGameLayers();
    GameplayScene out;
    // A content failure is logged but does not stop the build. The code below loops over whatever
    // lists exist, so the scene comes out with fewer levels, pets or models.
    if (!content.ok()) spdlog::error("Scene builder: the content did not load; the scene will be incomplete");
    const std::vector<std::string> models = ModelNames(content);
    // The character models come from the roster already loaded, not from reading its file again.
    if (content.ok()) scene.System<CharacterPool>().SetRoster(content.roster());

    // Managers that outlive a level. Adverts, analytics and the store are the program's (Services)
    // and outlive the scene too.
    out.analytics = AnalyticsAdsManager::instance;
    // These two are picked up here, not created, so the program has to set up its services before
    // building the scene for the handles to point at anything.
    out.ads = AdsManager::instance;
    GameObject* services = scene.CreateGameObject("Services");
    auto* sfx = services->AddComponent<SFXController>();
    GameObject* progression = scene.CreateGameObject("Progression");
    auto* inventory = progression->AddComponent<InventoryManager>();
    // The totals come from the same content as the model names and pet templates, which keeps
    // inventory indexes within those lists.
    inventory->totalCharacters = static_cast<int>(content.roster().characters.size());
    inventory->totalPets = static_cast<int>(content.pets().pets.size());
    progression->AddComponent<DailyTimeTracker>();
    auto* missions = progression->AddComponent<DailyMission>();
    auto* rewards = progression->AddComponent<RewardHandler>();
    auto* keyChest = progression->AddComponent<KeyChestManager>();

    // Camera.
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    // Over the near edge, looking at a point short of the middle: on the menus the player's
    // character, which starts on the near side, stands clear of the buttons along the bottom.
    cameraObject->transform().SetLocalPosition({0.0f, 18.0f, -12.0f});
    // From 18 m up at z = -12, this direction drops 18 m while moving 8.5 m forward, so the view
    // centre meets the floor at z = -3.5. Changing the position alone would shift that point by
    // the same amount.
    cameraObject->transform().SetLocalRotation(engine::Quat::LookRotation(Vector3(0.0f, -18.0f, 8.5f)));
    cameraObject->AddComponent<engine::Camera>()->fieldOfView = 80.0f;
    out.camera = cameraObject->AddComponent<CameraFollowerFixed>();

    // Level templates: built once, kept inactive; a level load copies one under the level parent.
    GameObject* templates = scene.CreateGameObject("LevelTemplates");
    // Everything built under this root stays asleep, so pickups and portals in the templates do
    // not act in the scene beside the level being played.
    templates->SetActive(false);
    std::vector<LevelDescription> descriptions;
    for (const auto& arena : content.levels()) {
        // Descriptions are added in the order of the content's levels, and the driver receives
        // them as LevelInfo, so an index there is the level's place in the content.
        GameObject* root = Arena(scene, arena, content, templates);
        LevelDescription d;
        d.level = root;
        d.levelThreshold = arena.levelThreshold;
        d.matchClock = arena.matchClock;
        d.hardMode = arena.hardMode;
        // A point that the arena lacks leaves null here with a warning in the log, and a missing
        // hider group leaves an empty list; the level is still added.
        d.seekerPosition = Point(root, "Points/SeekerPosition");
        d.grendlaPosition = Point(root, "Points/GrendlaPosition");
        d.HiderPositions = Points(root, "Points/HiderPositions");
        d.arrow = Point(root, "Points/Arrow");
        descriptions.push_back(std::move(d));
    }
    // The bonus and boss arenas are kept out of the description list, so they do not shift the
    // numbering of normal levels. The driver gets them, and their match clocks, in separate
    // fields.
    GameObject* bonusRoot = Arena(scene, content.bonus(), content, templates);
    GameObject* bossRoot = Arena(scene, content.boss(), content, templates);
    GameObject* levelParent = scene.CreateGameObject("LevelParent");
    auto* surface = levelParent->AddComponent<engine::NavMeshSurface>();
    // Navigation is gathered only from objects under this parent, so it covers the level copied
    // there and takes nothing from the templates or the rest of the scene.
    surface->collectObjects = engine::CollectObjects::Children;

    // UI model.
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* uiObject = Child(scene, "UIController", canvas);
    // The controller sleeps until the screens are built and its buttons and texts are assigned. It
    // is woken after the characters, further down; the panels are children of the canvas, not of
    // this object, so that does not show them.
    uiObject->SetActive(false);
    auto* ui = uiObject->AddComponent<UIController>();
    out.ui = ui;
    // One panel is made for each enum value and stored at that value's index. The lookup below
    // relies on this and can be used for any panel from here on.
    for (hideseek::Panel p : AllValues<hideseek::Panel>()) ui->Panels[static_cast<size_t>(ToIndex(p))] = MakePanel(scene, p, canvas);
    const auto panel = [&](hideseek::Panel p) { return ui->Panels[static_cast<size_t>(ToIndex(p))].get(); };
    GameObject* menu = panel(hideseek::Panel::MainMenu);
    ui->BtnHide = MakeButton(scene, "Hide", menu, "Hide");
    ui->BtnSeek = MakeButton(scene, "Seek", menu, "Seek");
    ui->BtnArrowPlay = MakeButton(scene, "Play", menu, "Let the arrow choose");
    // The start-power-up offer: a speed boost from the first second of the next match, for an advert.
    engine::Button* startBoost = MakeButton(scene, "StartPowerUp", menu, "Speed boost at start (advert)");
    ui->RewardedStartPowerUpBtn = startBoost;
    ui->TxtLevelName = Label(scene, "LevelName", menu, "LEVEL 1");
    auto* nameField = Child(scene, "PlayerName", menu)->AddComponent<engine::InputField>();
    nameField->placeholder = "Your name";
    nameField->SetCharacterLimit(kNameCharacters);
    ui->playButton = MakeButton(scene, "Start", panel(hideseek::Panel::Home), "Play");
    ui->backButton = MakeButton(scene, "Back", menu, "Back");
    GameObject* gameplay = panel(hideseek::Panel::Gameplay);
    // The heads-up display runs along the top edge so the arena stays in sight.
    gameplay->GetComponent<engine::UIPanel>()->placement = engine::UIPanel::Placement::TopBar;

    // The wallet over the menus.
    GameObject* wallet = Child(scene, "Wallet", canvas);
    auto* walletPanel = wallet->AddComponent<engine::UIPanel>();
    walletPanel->title = "Wallet";
    walletPanel->placement = engine::UIPanel::Placement::TopBar;
    wallet->SetActive(false);
    // The script sits on the progression object, not on the bar it controls. The bar starts
    // inactive, and a script on it would sleep along with it and could not bring it up.
    auto* walletBar = progression->AddComponent<WalletBar>();
    walletBar->bar = wallet;
    walletBar->coinsText = Label(scene, "Coins", wallet, "0");
    walletBar->ticketsText = Label(scene, "Tickets", wallet, "0");
    walletBar->keysText = Label(scene, "Keys", wallet, "0");
    // The display builder returns the timer and coin widgets it made. They are kept until the
    // driver exists and are passed to it near the end.
    const GameplayUI::Made hudMade = GameplayUI::Build(scene, *ui, gameplay, canvas);
    out.hud = hudMade.display;
    auto* timerText = hudMade.timerText;
    auto* timerImage = hudMade.timerImage;
    auto* scoreText = hudMade.coinsText;
    ui->pauseBtn = MakeButton(scene, "Pause", gameplay, "Pause");
    GameObject* xrayBadge = UiBuild::HiddenLabel(scene, "XRaySight", gameplay, "X-ray sight");
    GameObject* xrayHint = Child(scene, "XRaySweep", gameplay);
    xrayHint->SetActive(false);
    GameObject* lootSprite = UiBuild::HiddenLabel(scene, "LootTicket", gameplay, "Ticket +1");
    GameObject* complete = panel(hideseek::Panel::Complete);
    ui->nextLevelBtn = MakeButton(scene, "Next", complete, "Next level");
    ui->playAgainBtn = MakeButton(scene, "PlayAgain", complete, "Play again");
    // These refer to the objects of the two buttons just made, not to extra ones, so switching
    // either object shows or hides the button itself.
    ui->winNext = &ui->nextLevelBtn->gameObject();
    ui->restartNext = &ui->playAgainBtn->gameObject();
    auto* levelCoins = Label(scene, "Coins this level", complete, "0");
    MenuScreens::BuildStars(scene, *ui, complete);
    ui->characterBar = Child(scene, "CharacterBar", complete);
    ui->petsBar = Child(scene, "PetsBar", complete);
    Label(scene, "CharacterBarText", ui->characterBar.get(), "Next character");
    Label(scene, "PetsBarText", ui->petsBar.get(), "Next pet");
    auto* characterSlider = Child(scene, "Character progress", ui->characterBar.get())->AddComponent<engine::Image>();
    auto* petSlider = Child(scene, "Pet progress", ui->petsBar.get())->AddComponent<engine::Image>();
    // A filled image draws only a part of itself, which makes it a progress bar. The driver later
    // receives both as its unlock sliders.
    characterSlider->type = engine::Image::Type::Filled;
    petSlider->type = engine::Image::Type::Filled;
    // The caption and progress image are children of each bar, so this one switch hides or shows
    // all of it.
    ui->characterBar->SetActive(false);
    ui->petsBar->SetActive(false);
    GameObject* fail = panel(hideseek::Panel::Fail);
    ui->restartBtn = MakeButton(scene, "Restart", fail, "Restart");
    ui->SkipLevelBtn = MakeButton(scene, "SkipLevel", fail, "Skip level");
    ui->RewardedSkipLevelBtn = MakeButton(scene, "SkipLevelAd", fail, "Skip level (watch advert)");
    GameObject* revive = panel(hideseek::Panel::ReviveScreen);
    ui->FreeReviveBtn = MakeButton(scene, "ReviveFree", revive, "Revive for free");
    ui->RewardedReviveBtn = MakeButton(scene, "ReviveAd", revive, "Revive (watch advert)");
    ui->noThanks = MakeButton(scene, "NoThanks", revive, "No thanks");
    ui->reviveText = Label(scene, "ReviveCount", revive, "3");
    ui->reviveTime = Child(scene, "Revive time", revive)->AddComponent<engine::Image>();
    ui->reviveTime->type = engine::Image::Type::Filled;
    ui->bonusPlay = MakeButton(scene, "PlayBonus", panel(hideseek::Panel::BonusLevel), "Play bonus level");
    ui->bossPlay = MakeButton(scene, "PlayBoss", panel(hideseek::Panel::BossLevel), "Play boss level (watch advert)");
    ui->chickenOutBtn = MakeButton(scene, "NoThanksBoss", panel(hideseek::Panel::BossLevel), "No thanks");
    ui->closeKeyRewardPanel = MakeButton(scene, "Close", panel(hideseek::Panel::KeyRewardPanel), "Close");
    // Runs after the panels and the progression components exist, since it takes both. The coin
    // and ticket texts and the coin effect it returns go to the driver later.
    const ProgressionScreens::Made progressionMade =
        ProgressionScreens::Build(scene, content, *ui, canvas, *inventory, *missions, *keyChest, *rewards);
    MenuScreens::Build(scene, content, *ui, canvas);
    FakeScoreManager::Build(scene, *ui, panel(hideseek::Panel::LeaderBoard));
    TutorialSteps::Build(scene, *ui, menu, panel(hideseek::Panel::CharacterSelection));
    // The settings screen, also the pause screen over the match; the controls' buttons are its own.
    const std::vector<std::pair<std::string, std::string>> layoutNames{{"Joystick", "Fixed stick"},
                                                                      {"FloatingJoystick", "Floating stick"}};
    // The settings screen makes the layout buttons from these names, and the controls loop below
    // reads them back by the same index. Adding a layout means adding it to this list, not to each
    // place.
    const SettingsScreen::Made settingsMade = SettingsScreen::Build(scene, *ui, *sfx, canvas, layoutNames);
    MenuScreens::BuildPauseExtras(scene, settingsMade.panel);
    ui->adloadPanel = Child(scene, "AdLoading", canvas);
    ui->adloadPanel->AddComponent<engine::UIPanel>()->title = "Advert";
    Label(scene, "AdLoadingText", ui->adloadPanel.get(), "Loading advert...");
    ui->adloadPanel->SetActive(false);
    ui->keyChest = keyChest;
    RateUsManager::Build(scene);
    Toast::Build(scene);
    SplashScreen::Build(scene);

    // Controls: one panel per control layout, each with the on-screen joystick the window or the
    // autopilot moves (its visible stick the first child); the pause screen's layout buttons choose
    // one, and the choice is saved.
    GameObject* controls = scene.CreateGameObject("Controls");
    auto* layouts = controls->AddComponent<ControlsSelectionManager>();
    GameObject* stick = nullptr;
    // Whether the stick is drawn under the player's finger: hidden while paused and once a level is
    // complete, shown again on resume and at the next level's reset.
    GameObject* stickIndicator = Child(scene, "Indicator", controls);
    // Panels and buttons are added in step, so panel i belongs to button i in the layout manager.
    // The user interface gets the same buttons in the same order.
    for (size_t i = 0; i < layoutNames.size(); ++i) {
        GameObject* layout = Child(scene, layoutNames[i].first, controls);
        auto* joystick = layout->AddComponent<Joystick>();
        Child(scene, "Stick", layout);
        layouts->controlPanels.emplace_back(layout);
        engine::Button* button = settingsMade.controlButtons[i];
        layouts->controlButtons.emplace_back(button);
        ui->controlButtons.emplace_back(button);
        // Only the first layout passes this test, so the fixed stick becomes the default that the
        // player bodies and the driver start with.
        if (!stick) {
            stick = layout;
            out.joystick = joystick;
        }
    }

    // The player's bodies: index 0 hides, index 1 seeks.
    // The shared effect pool and the cage a caught hider stands in.
    GameObject* levelObjects = scene.CreateGameObject("LevelObjectTemplates");
    // Holds the effect pool, the cage and the trail as sleeping models. They are built before the
    // characters because the characters store pointers to the cage and the trail.
    levelObjects->SetActive(false);
    LevelObjectsBuilder::BuildPool(scene, content.pool(), content.throwables(), levelObjects);
    GameObject* cage = LevelObjectsBuilder::BuildCageTemplate(scene, levelObjects);
    GameObject* trail = CharacterModelBuilder::BuildTrail(scene, levelObjects->transform());

    auto* hiderPlayer = Character<HiderController>(scene, "PlayerHider", role::mainPlayer, behavior::hider, models);
    hiderPlayer->bustedCageFBX = cage;
    // The tag tells the two player bodies apart: this one is Player, while the seeking body gets
    // Seeker from Character, like the computer seekers.
    hiderPlayer->gameObject().tag = "Player";
    auto* trigger = hiderPlayer->gameObject().AddComponent<engine::SphereCollider>();
    trigger->SetTrigger(true);
    trigger->SetExcludeLayers(layers::Scenery);
    trigger->SetCenter({0.0f, 1.0f, 0.0f});
    // Both player bodies read the first layout's stick, which is why the controls have to be built
    // before them.
    hiderPlayer->gameObject().AddComponent<PlayerControllerNew>()->joystickInput = out.joystick;
    auto* seekerPlayer = Character<SeekerController>(scene, "PlayerSeeker", role::mainPlayer, behavior::seeker, models);
    seekerPlayer->gameObject().AddComponent<PlayerControllerNew>()->joystickInput = out.joystick;
    std::vector<Ref<engine::MeshRenderer>> seekerMarkers;
    // The markers are collected in a fixed order: the player's seeker, the computer seeker, then
    // the boss. Grendla gets no radar and so has no entry.
    seekerMarkers.emplace_back(Radar(scene, &seekerPlayer->gameObject()));
    Cone(scene, &seekerPlayer->gameObject(), true);
    VisualEffects* playerSight = Sight(scene, &seekerPlayer->gameObject(), true);
    out.hiderBody = &hiderPlayer->gameObject();
    out.seekerBody = &seekerPlayer->gameObject();

    // Computer characters.
    for (int i = 0; i < kComputerHiders; ++i) {
        // Computer hiders receive the cage and the trail but no cone, radar or x-ray sight, which
        // belong to the seeking side.
        auto* npc = Character<NpcController>(scene, "Hider " + std::to_string(i), role::npc, behavior::hider, models);
        npc->bustedCageFBX = cage;
        npc->trailParticleFBX = trail;
        out.hiders.push_back(npc);
    }
    auto* seeker = Character<NpcController>(scene, "Seeker", role::npc, behavior::seeker, models);
    Cone(scene, &seeker->gameObject(), true);
    seekerMarkers.emplace_back(Radar(scene, &seeker->gameObject()));
    seeker->Alert = CharacterModelBuilder::BuildAlertSign(scene, seeker->transform(), kAlertHeight);
    VisualEffects* seekerSight = Sight(scene, &seeker->gameObject(), false);
    out.seeker = seeker;
    auto* boss = Character<NpcController>(scene, "BossSeeker", role::npc, behavior::seeker, models);
    // The boss flag and the difficulty are set while the character is still asleep, so both are in
    // place when it first wakes.
    boss->BossNpc = true;
    boss->hardMode = content.boss().hardMode;
    Cone(scene, &boss->gameObject(), true);
    seekerMarkers.emplace_back(Radar(scene, &boss->gameObject()));
    boss->Alert = CharacterModelBuilder::BuildAlertSign(scene, boss->transform(), kAlertHeight);
    auto* bossSpawner = BossSpawnManager::Build(scene, boss->gameObject(), content.bosses());
    GameObject* bossPanel = panel(hideseek::Panel::BossLevel);
    // The boss's picture and name head the offer, above its buttons.
    bossSpawner->bossNameText = Label(scene, "BossName", bossPanel, "");
    bossSpawner->bossNameText->transform().SetAsFirstSibling();
    bossSpawner->bossImage = Child(scene, "BossImage", bossPanel)->AddComponent<engine::Image>();
    // Each call moves its object to the front, so the last one made leads. The name goes first,
    // then the picture goes ahead of it, giving picture, name and then the buttons.
    bossSpawner->bossImage->transform().SetAsFirstSibling();
    out.boss = boss;
    auto* grendla = Character<NpcController>(scene, "Grendla", role::npc, behavior::seeker, models);
    // Grendla gets a visible cone with an empty target mask, so it looks like a seeker but sights
    // nobody. It has no radar, alert sign or x-ray sight either.
    Cone(scene, &grendla->gameObject(), false);
    out.grendla = grendla;

    // Pets: templates, the player's follower and one follower per computer hider.
    GameObject* petTemplates = scene.CreateGameObject("PetTemplates");
    petTemplates->SetActive(false);
    std::vector<Ref<GameObject>> allPets;
    for (size_t i = 0; i < content.pets().pets.size(); ++i)
        allPets.emplace_back(PetTemplate(scene, content.pets().pets[i], static_cast<int>(i), petTemplates));
    // Followers are created empty, without a pet model of their own. They and the pet templates
    // are handed to the driver separately, and follower i stands for computer hider i.
    auto* playerPet = scene.CreateGameObject("PlayerPet")->AddComponent<SmoothFollowPlayer>();
    std::vector<Ref<SmoothFollowPlayer>> npcPets;
    for (int i = 0; i < kComputerHiders; ++i)
        npcPets.emplace_back(scene.CreateGameObject("HiderPet " + std::to_string(i))->AddComponent<SmoothFollowPlayer>());

    // The selection arrow, long enough to sweep past every character of the widest arena, and the
    // radar it feels on each character it can choose.
    float arenaReach = 0.0f;
    // Takes the longest floor side of all levels. With floors of 30 by 20 and 24 by 40 the reach
    // is 40, and the arrow is built 60 long. With no levels the reach stays 0.
    for (const auto& arena : content.levels()) arenaReach = std::max({arenaReach, arena.floor.size.x, arena.floor.size.y});
    ArrowSelection* arrow = ArrowSelection::Build(scene, arenaReach * 1.5f);
    GameObject* arrowObject = &arrow->gameObject();
    out.arrow = arrow;
    // The characters given an arrow radar here are the same ones listed in the driver's
    // auto_Players below: the hiders, grendla and the hiding player. The two have to stay in step,
    // or the arrow could pass over a character it is meant to choose.
    for (NpcController* npc : out.hiders) CharacterModelBuilder::BuildArrowRadar(scene, npc->transform());
    CharacterModelBuilder::BuildArrowRadar(scene, grendla->transform());
    CharacterModelBuilder::BuildArrowRadar(scene, hiderPlayer->transform());

    // The traps a throwable hit shows on a character stay as long as a computer character's freeze.
    for (NpcController* npc : out.hiders) CharacterModelBuilder::BuildTrapModels(scene, *npc, kTrapSeconds);
    // The list names its element type because the characters are of different classes, and a plain
    // braced list of them would not compile. All are handled through their common base.
    for (MovementController* mc : std::initializer_list<MovementController*>{hiderPlayer, seekerPlayer, seeker, boss, grendla})
        CharacterModelBuilder::BuildTrapModels(scene, *mc, kTrapSeconds);

    // Wake the characters so that their models exist, then put away what the menu does not show.
    for (NpcController* npc : out.hiders) npc->gameObject().SetActive(true);
    for (MovementController* mc : std::initializer_list<MovementController*>{hiderPlayer, seekerPlayer, seeker, boss, grendla})
        mc->gameObject().SetActive(true);
    // A computer character sets itself up when it first wakes; one that has not (no agent taken
    // yet) is set up here, once.
    for (NpcController* npc : {out.hiders[0], out.hiders[1], out.hiders[2], out.hiders[3], out.hiders[4], seeker, boss, grendla})
        if (!npc->navMesh) npc->Initialize();
    // The hiders, the hiding player, the seeker and the boss go back to sleep with their models
    // already built. The player's seeking body and grendla are left active, so these two are what
    // the menu shows.
    for (NpcController* npc : out.hiders) npc->gameObject().SetActive(false);
    hiderPlayer->gameObject().SetActive(false);
    seeker->gameObject().SetActive(false);
    boss->gameObject().SetActive(false);
    // Woken only now, when the screen builders have filled its fields and the characters exist.
    uiObject->SetActive(true);

    // The match driver, with its scene values, wakes last.
    GameObject* managerObject = scene.CreateGameObject("GameManager");
    // Kept asleep until every field below is set, because the driver would otherwise wake with
    // null references. New fields have to be assigned before the activation further down.
    managerObject->SetActive(false);
    auto* gm = managerObject->AddComponent<GameManagerFixed>();
    managerObject->AddComponent<GameManagerNew>();
    out.manager = gm;
    // The list is moved, not copied, so descriptions must not be read after this line.
    gm->LevelInfo = std::move(descriptions);
    gm->levelParent = levelParent;
    gm->bonusLevel = bonusRoot;
    gm->bossLevel = bossRoot;
    gm->bonusMatchClock = content.bonus().matchClock;
    gm->bossMatchClock = content.boss().matchClock;
    gm->bossHiderLevelObjectives = Points(bossRoot, "Points/BossHiderLevelObjectives");
    gm->bossSeekerLevelObjective = Point(bossRoot, "Points/BossSeekerLevelObjective");
    gm->bonusPlayerStart = Point(bonusRoot, "Points/PlayerStart");
    gm->surface = surface;
    gm->MainPlayers = {&hiderPlayer->gameObject(), &seekerPlayer->gameObject()};
    for (NpcController* npc : out.hiders) {
        // The three lists are filled together, so index i is the same hider in each. In
        // auto_Players, with five hiders at 0 to 4, grendla follows at 5 and the hiding player at
        // 6.
        gm->NpcPlayers.emplace_back(npc);
        gm->npcPlayers.emplace_back(&npc->gameObject());
        gm->auto_Players.emplace_back(npc);
    }
    gm->auto_Players.emplace_back(grendla);
    gm->auto_Players.emplace_back(hiderPlayer);
    gm->npcSeeker = &seeker->gameObject();
    gm->npcSeekerBoss = &boss->gameObject();
    gm->grendla_npc = grendla;
    gm->arrow_Rotator = arrowObject;
    gm->TimerTxt = timerText;
    gm->TimerImg = timerImage;
    gm->collectablesScoreText = scoreText;
    gm->levelCoins = levelCoins;
    gm->totalCoinsTexts = progressionMade.coinTexts;
    gm->totalTicketsTexts = progressionMade.ticketTexts;
    gm->coinParticle = progressionMade.coinParticle;
    gm->coinParticleParent = progressionMade.coinParticleParent;
    gm->characterUnlockSlider = characterSlider;
    gm->PetUnlockSlider = petSlider;
    gm->gameCamera = out.camera;
    gm->currentControls = stick;  // layout 0 until the saved choice is applied
    // Both fields start on the same layout object, the first one built.
    gm->controller = stick;
    gm->indicator = stickIndicator;
    gm->uIController = ui;
    gm->userName = nameField;
    gm->confettiParticle = &ConfettiBurst::Build(scene, nullptr, kConfettiPieces)->gameObject();
    gm->gameInventoryController = inventory;
    gm->keyChest = keyChest;
    gm->allPets = std::move(allPets);
    gm->playerPet = playerPet;
    gm->npcPetParents = std::move(npcPets);
    gm->playerAnimator = CharacterAnimator::Controller();
    gm->npcAnimator = CharacterAnimator::Controller();
    // Each body that a throwable may mark gets its own mud marker, made here as a child so that it
    // follows the character. All four start hidden.
    gm->npcSeekerProjector = MudMarker(scene, &seeker->gameObject());
    gm->SeekerProjector = MudMarker(scene, &seekerPlayer->gameObject());
    gm->hiderProjector = MudMarker(scene, &hiderPlayer->gameObject());
    gm->npcBossSeekerProjector = MudMarker(scene, &boss->gameObject());
    gm->vsf = playerSight;
    gm->seekerVSF = seekerSight;
    gm->xRayDRM_Controller = xrayBadge;
    gm->xRayDRM_Object = xrayHint;
    gm->lootSprite = lootSprite;
    gm->startPowerUpButton = &startBoost->gameObject();
    for (const auto& t : content.throwables().throwables) {
        // The plain colour and the splash material are added once per throwable, so the
        // throwable's index in the content picks the matching entry in both lists.
        gm->rgb.emplace_back(t.color, 1.0f);
        // The splash a throwable leaves under a character: its colour, muddied.
        auto splash = std::make_shared<CharacterMaterial>();
        splash->name = t.name + "_Splash";
        // Mixes six parts of the throwable's colour with four parts of mud brown, at 0.6 opacity.
        // Pure red (1, 0, 0) becomes (0.78, 0.12, 0.06). The weights add up to 1, so the result
        // stays in the range of its inputs.
        splash->color = {t.color * 0.6f + engine::Vector3(0.45f, 0.3f, 0.15f) * 0.4f, 0.6f};
        gm->diffuseHider.push_back(std::move(splash));
    }
    gm->diffuseSeeker = std::make_shared<CharacterMaterial>();
    gm->diffuseSeeker->name = "SeekerMarker";
    // The same colour and opacity as the radar ring is created with, so applying this material
    // gives a marker its original look.
    gm->diffuseSeeker->color = {1.0f, 0.2f, 0.2f, 0.35f};
    gm->seekerMarkers = std::move(seekerMarkers);
    gm->TimeLeftPre = 3.0f;
    // Called while the driver still sleeps, since it receives both the interface and the driver
    // and may fill in either.
    AdsSceneParts::Build(scene, canvas, ui->specialOfferPanle.get(), *ui, *gm);
    managerObject->SetActive(true);

    // Buttons bound in the scene: they keep their action across levels.
    const auto bind = [](const Ref<engine::Button>& button, void (*action)(GameManagerFixed&)) {
        if (!button) return;
        button->onClick.AddListener([action] {
            // The driver is looked up at each click and not captured, so a click when no driver
            // exists does nothing and does not reach a stale pointer.
            if (GameManagerFixed* g = GameManagerFixed::instance) action(*g);
        });
    };
    bind(ui->BtnArrowPlay, [](GameManagerFixed& g) { g.TurnBsedPlayBtn(); });
    // Runs when editing ends, not on each key press. The text passed in is ignored; the driver
    // holds this same field as userName.
    nameField->onEndEdit.AddListener([](const std::string&) {
        if (GameManagerFixed* g = GameManagerFixed::instance) g->SetUsername();
    });
    bind(ui->nextLevelBtn, [](GameManagerFixed& g) { g.NextLevel(); });
    bind(ui->playAgainBtn, [](GameManagerFixed& g) { g.PlayAgain(); });
    bind(ui->restartBtn, [](GameManagerFixed& g) { g.RestartGame(); });
    bind(ui->chickenOutBtn, [](GameManagerFixed& g) { g.ChickenOut(); });
    bind(ui->pauseBtn, [](GameManagerFixed& g) { g.Pause(); });
    bind(ui->resumeBtn, [](GameManagerFixed& g) { g.ResumeGame(); });
    // Opened from the main menu, the settings screen closes without a match to resume.
    ui->resumeBtn->onClick.AddListener([] {
        // This is a second listener on the same button, so a click runs it as well as the resume
        // action bound above. The open flag limits it to settings shown as a screen of their own.
        // The button comes from SettingsScreen::Build, which therefore has to run first.
        if (SFXController::instance && SFXController::instance->settingsOpen) SFXController::instance->CloseSettings();
    });
    // Passes true, where the restart button on the fail screen uses the default argument, so the
    // driver can tell a restart from the pause screen from one after a loss.
    bind(ui->pauseRestartBtn, [](GameManagerFixed& g) { g.RestartGame(true); });
    return out;
}

}  // namespace hideseek
