$$IF(TFQ,a,)x$$ELSE y$$ENDIF z
$$DECODE(LKS,3,300,$$LKS) $$GN ;rest $$X
$$Dateline $$Type $$Version $$IDv
