// The camera preview: a small window on the stadium that the raster library
// composes and the field renderer draws into from the preview's own scene
// and camera. The pair is the process's one (gPreviewScene, gPreviewCamera):
// every new view makes a new pair and the draw callback reads whichever is
// current, so the pair is freed when it is replaced or when the last view
// that made one goes.
#include "controlroom.h"
#include "field/field.h"
#include "mainwnd.h"
#include "palette.h"
#include "panels.h"
#include "vimbra/animate.h"
#include "vimbra/palette.h"
#include "vimbra/scene.h"

namespace {

constexpr int kCallbackDepth = 0x7FFF;

// Views whose pair was made and installed.
int gPreparedViews = 0;

void FreePreviewPair(CAMERA*& camera, SCENE*& scene)
{
    if (camera) DestroyCamera(camera);
    if (scene) DestroyScene(scene);
    camera = nullptr;
    scene = nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CameraPreviewView, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CameraPreviewView::~CameraPreviewView()
{
    Release();
}

void CameraPreviewView::Release()
{
    if (m_bPrepared && --gPreparedViews == 0) FreePreviewPair(gPreviewCamera, gPreviewScene);
    m_bPrepared = false;
    if (m_pInst) TerminateAnimate(m_pInst);
    m_pInst = nullptr;
}

int CameraPreviewView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    m_pInst = InitAnimate();
    if (!m_pInst) return 0;
    if (HDC dc = ::GetDC(m_hWnd)) {
        SelectMasterPalette(dc);
        ::ReleaseDC(m_hWnd, dc);
    }
    if (LPRGBQUAD table = GetColorTable()) ColorsFromTable(m_pInst, table, kFirstColour, kLastColour);
    CreateMasterPalette(m_pInst, kFirstColour, kLastColour);
    MakeOffScreenDib(m_pInst, client.Width(), client.Height());

    // The pair is made aside: a view that cannot have both draws nothing,
    // and the pair other views draw through stays as it was.
    CAMERA* camera = nullptr;
    SCENE* scene = nullptr;
    if (!PrepareSceneAndCamera(&camera, &scene)) {
        FreePreviewPair(camera, scene);
        return 0;
    }
    FreePreviewPair(gPreviewCamera, gPreviewScene);
    gPreviewCamera = camera;
    gPreviewScene = scene;
    ++gPreparedViews;
    m_bPrepared = true;

    camera->RenderRect = RECT{0, 0, client.Width() - 2, client.Height() - 2};
    RegisterDrawCallback(m_pInst, PreviewDrawCallback, kCallbackDepth, kCallbackDepth, nullptr);
    camera->Xcamera = 0.0;
    camera->Ycamera = -2952.0;
    camera->Zcamera = 600.0;
    camera->Magnification = 0.03;
    camera->Xtarget = camera->Ytarget = camera->Ztarget = 0.0;
    return 0;
}

void CameraPreviewView::OnPaint()
{
    CPaintDC paint(this);
    if (!m_bPrepared || !gPreviewCamera || !paint.m_hDC) return;
    const RECT& r = gPreviewCamera->RenderRect;
    MakeRectInvalid(m_pInst, r.left, r.top, r.right, r.bottom);
    PaintScene(m_pInst, paint.m_hDC);
}

void CameraPreviewView::SetPositionAndZoom(int x, int y, int z, double magnification)
{
    if (!m_bPrepared || !gPreviewCamera) return;
    gPreviewCamera->Xcamera = x;
    gPreviewCamera->Ycamera = y;
    gPreviewCamera->Zcamera = z;
    gPreviewCamera->Magnification = magnification;
    const RECT& r = gPreviewCamera->RenderRect;
    MakeRectInvalid(m_pInst, r.left, r.top, r.right, r.bottom);
    if (HDC dc = ::GetDC(m_hWnd)) {
        PaintScene(m_pInst, dc);
        ::ReleaseDC(m_hWnd, dc);
    }
}
