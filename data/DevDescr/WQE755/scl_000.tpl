[Norv AG, Script DXP Language]
; Parameter set of a WQE755 device
; Date: $$Date
; Written by: $$From
; Template: $$Created_by
[DXP_Type_Target]
Type=$$Type
Version=$$Version
[Parameter]
DIN=$$DIN
HSB=$$HSB
HSD=$$HSD
HSS=$$HSS
OML=$$OML
OMT=$$OMT
[Extras]
$$Extras
[Operating_Data_RO]
IDv=$$IDv
IDt=$$IDt
IDn=$$IDn
IDf=$$IDf
IDd=$$IDd
IDq=$$IDq
IDa=$$IDa
IDs=$$IDs
DDt=$$DDt
DDc=$$DDc
DDo=$$DDo
DDa=$$DDa
DDi=$$DDi
DDg=$$DDg
CNh=$$CNh
CNs=$$CNs
CCc=$$CCc
CCg=$$CCg
CCx=$$CCx
CCm=$$CCm
CCn=$$CCn
CCy=$$CCy
[Notebook_RO]
TXu=$$TXu
