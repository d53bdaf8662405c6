QX_ArcXYP(1.5E2,-3,1e-5,-1)
