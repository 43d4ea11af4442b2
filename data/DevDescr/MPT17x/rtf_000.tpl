{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fmodern Courier;}}
\f0\fs20
\par {\b Parameter report}
\par Device type: $$Type
\par Software version: $$Version
\par Date: $$Date

\par {\b Imager}
\par   Frame rate: $$DECODE(LKS,3,300 scans/s,4,350 scans/s,5,400 scans/s,6,450 scans/s,7,500 scans/s,8,550 scans/s,9,600 scans/s,:,650 scans/s,;,700 scans/s,<,750 scans/s,=,800 scans/s,$$LKS)
\par   Reading distance near: $$LKX  1/100mm
\par   Reading distance far: $$LKY  1/100mm
\par   Focus step: $$LKB  1/100mm
\par   Filter level: $$LKF  mm
\par   Exposure variant: $$LKV
\par   Marking method: $$LKE
\par   Image acquisition check: $$IF(LKD,1)on$$ELSE off$$ENDIF
\par   Gain limit: $$LKC

\par {\b Reading gate}
\par   Trigger input: $$IF(LTI,1)on$$ELSE off$$ENDIF
\par   Trigger mode: $$DECODE(LTM,0,Off,1,Switch input,2,Serial command,3,Start trigger 3,4,Start trigger 4,5,Start trigger 5,6,Start trigger 6,7,Start trigger 7,8,Start trigger 8,9,Focus trigger,$$LTM)
\par   Reading gate time: $$LTW  ms

\par {\b Output condition}
\par   Output condition: $$DECODE(SZE,0,Off,1,Good reads,2,Always,$$SZE)

\par {\b Host interface}
\par   Host baud rate: $$DECODE(HSB,1,300,2,600,3,1200,4,2400,5,4800,6,9600,7,19200,8,38400,9,57600,$$HSB)
\par   Host data format: $$HSD
\par   Host stop bits: $$HSS
\par   Handshake: $$DECODE(HSH,00,None,01,RTS/CTS,11,XON/XOFF,$$HSH)

\par {\b Host protocol}
\par   Protocol type: $$SPT
\par   Send DC1 first: $$IF(SPX,1)on$$ELSE off$$ENDIF
\par   Start byte received: $$SPB  (character $$INDEX_CHAR(SPB,0,1))
\par   Stop byte received: $$SPE  (character $$INDEX_CHAR(SPE,0,1))
\par   Start byte sent: $$SPF  (character $$INDEX_CHAR(SPF,0,1))
\par   Stop byte sent: $$SPG  (character $$INDEX_CHAR(SPG,0,1))
\par   Station name: $$SPN

\par {\b Alignment}
\par   Autofocus mode: $$DECODE(AFM,0,Manual,1,Automatic,2,Mode 2,3,Focus trigger,4,Mode 4,5,Mode 5,6,Mode 6,7,Mode 7,8,Mode 8,9,Mode 9,$$AFM)
\par   Preferred focus: $$AFV
\par   Focus window: $$AFW  mm

\par {\b Output format}
\par   Separator: $$TFA
\par   Terminator: $$TFT
\par   No-read string: $$TFS
\par   Reference text: $$TFQ

\par {\b Device identity}
\par   User text: $$DIU
\par   Device name: $$DIN

\par {\b Ethernet}
\par   IP address: $$ENA

\par {\b Bus address}
\par   Bus address: $$GN

\par {\b Bus type}
\par   Bus type: $$BT

\par {\b Code length a}
\par   Code active: $$IF(COaA,1)on$$ELSE off$$ENDIF
\par   Code length: $$COaL

\par {\b Code length b}
\par   Code active: $$IF(CObA,1)on$$ELSE off$$ENDIF
\par   Code length: $$CObL

\par {\b Code length c}
\par   Code active: $$IF(COcA,1)on$$ELSE off$$ENDIF
\par   Code length: $$COcL

\par {\b Code length d}
\par   Code active: $$IF(COdA,1)on$$ELSE off$$ENDIF
\par   Code length: $$COdL

\par {\b Code length e}
\par   Code active: $$IF(COeA,1)on$$ELSE off$$ENDIF
\par   Code length: $$COeL

\par {\b Code length f}
\par   Code active: $$IF(COfA,1)on$$ELSE off$$ENDIF
\par   Code length: $$COfL

\par {\b Code length F}
\par   Code active: $$IF(COFA,1)on$$ELSE off$$ENDIF
\par   Code length: $$COFL

\par {\b Code length i}
\par   Code active: $$IF(COiA,1)on$$ELSE off$$ENDIF
\par   Code length: $$COiL

\par {\b Code length j}
\par   Code active: $$IF(COjA,1)on$$ELSE off$$ENDIF
\par   Code length: $$COjL

\par {\b Code length q}
\par   Code active: $$IF(COqA,1)on$$ELSE off$$ENDIF
\par   Code length: $$COqL

\par {\b Code length r}
\par   Code active: $$IF(COrA,1)on$$ELSE off$$ENDIF
\par   Code length: $$COrL

\par {\b Code properties}
\par   Symbol quality check: $$DECODE(ATS,0,Off,1,On,$$ATS)

\par {\b Regions of interest 0}
\par   Region enabled: $$IF(RI0N,1)on$$ELSE off$$ENDIF
\par   Left: $$RI0X
\par   Top: $$RI0Y
\par   Width: $$RI0W  mm
\par   Height: $$RI0H  mm
\par   Region step x: $$RI0U
\par   Region step y: $$RI0V

\par {\b Regions of interest 1}
\par   Region enabled: $$IF(RI1N,1)on$$ELSE off$$ENDIF
\par   Left: $$RI1X
\par   Top: $$RI1Y
\par   Width: $$RI1W  mm
\par   Height: $$RI1H  mm
\par   Region step x: $$RI1U
\par   Region step y: $$RI1V

\par {\b Regions of interest 2}
\par   Region enabled: $$IF(RI2N,1)on$$ELSE off$$ENDIF
\par   Left: $$RI2X
\par   Top: $$RI2Y
\par   Width: $$RI2W  mm
\par   Height: $$RI2H  mm
\par   Region step x: $$RI2U
\par   Region step y: $$RI2V

\par {\b Regions of interest 3}
\par   Region enabled: $$IF(RI3N,1)on$$ELSE off$$ENDIF
\par   Left: $$RI3X
\par   Top: $$RI3Y
\par   Width: $$RI3W  mm
\par   Height: $$RI3H  mm
\par   Region step x: $$RI3U
\par   Region step y: $$RI3V

\par {\b Picture output}
\par   Left column: $$PIL
\par   Right column: $$PIR
\par   First grey column: $$PIA
\par   Last grey column: $$PIB
\par   Picture kind: $$PIF
\par   Picture output enabled: $$PIE
\par   Picture rows: $$PIN

\par {\b Match settings}
\par   Match mode: $$DECODE(MSB,0,Off,1,Match,2,Mismatch,$$MSB)

\par {\b Code verification}
\par   Code verification: $$IF(CVT,1)on$$ELSE off$$ENDIF

\par {\b Network}
\par   Network bus: $$DECODE(CNB,0,None,1,Bus master,2,Bus slave,$$CNB)
\par   Network interface: $$CNI

\par {\b Device number}
\par   Device number: $$DCN

\par {\b Operating mode}
\par   Controller link: $$DECODE(OML,0,Stand-alone,1,Controller,2,Network member,$$OML)
\par   Network member type: $$DECODE(OMT,0,Scanner,1,Controller,2,Gateway,$$OMT)

\par {\b Quick start}
\par   Calibration distance: $$OJD  mm
\par   Calibration focus: $$OJF  mm
\par   Calibration module: $$OJM  1/100mm
\par   Calibration height: $$OJH  mm
\par   Calibration width: $$OJW  mm

\par {\b Permanent storage}
\par   Parameter storage: $$DECODE(PAS,0,Ask,1,External memory,2,Internal memory,$$PAS)

\par {\b Data processing b}
\par   Start position: $$DPbX  1/100mm
\par   End position: $$DPbY
\par   Start pattern position: $$DPbP
\par   End pattern position: $$DPbQ
\par   Minimum length: $$DPbA
\par   Maximum length: $$DPbW
\par   Strip leading zeros: $$IF(DPbz,1)on$$ELSE off$$ENDIF
\par   Illumination: $$DECODE(DPbp,0,Continuous,1,Pulsed,2,Triggered,$$DPbp)
\par   Blank suppression: $$IF(DPbb,1)on$$ELSE off$$ENDIF
\par   Extract: $$IF(DPbe,1)on$$ELSE off$$ENDIF
\par   Delete: $$IF(DPbd,1)on$$ELSE off$$ENDIF
\par   Insert: $$IF(DPbi,1)on$$ELSE off$$ENDIF
\par   Output length: $$DPbL
\par   Replace from: $$DPbB
\par   Replace to: $$DPbC
\par   Insert position: $$DPbD
\par   Insert count: $$DPbE
\par   Field range: $$DPbG
\par   Justification: $$DPbJ
\par   Code orientation: $$DECODE(DPbI,0,Horizontal,1,Vertical,2,Any,$$DPbI)
\par   Fill mode: $$DPbF
\par   Transfer mode: $$DPbT
\par   Header count: $$DPbH

\par {\b Data processing c}
\par   Start position: $$DPcX  1/100mm
\par   End position: $$DPcY
\par   Start pattern position: $$DPcP
\par   End pattern position: $$DPcQ
\par   Minimum length: $$DPcA
\par   Maximum length: $$DPcW
\par   Strip leading zeros: $$IF(DPcz,1)on$$ELSE off$$ENDIF
\par   Illumination: $$DECODE(DPcp,0,Continuous,1,Pulsed,2,Triggered,$$DPcp)
\par   Blank suppression: $$IF(DPcb,1)on$$ELSE off$$ENDIF
\par   Extract: $$IF(DPce,1)on$$ELSE off$$ENDIF
\par   Delete: $$IF(DPcd,1)on$$ELSE off$$ENDIF
\par   Insert: $$IF(DPci,1)on$$ELSE off$$ENDIF
\par   Output length: $$DPcL
\par   Replace from: $$DPcB
\par   Replace to: $$DPcC
\par   Insert position: $$DPcD
\par   Insert count: $$DPcE
\par   Field range: $$DPcG
\par   Justification: $$DPcJ
\par   Code orientation: $$DECODE(DPcI,0,Horizontal,1,Vertical,2,Any,$$DPcI)
\par   Fill mode: $$DPcF
\par   Transfer mode: $$DPcT
\par   Header count: $$DPcH

\par {\b Data processing d}
\par   Start position: $$DPdX  1/100mm
\par   End position: $$DPdY
\par   Start pattern position: $$DPdP
\par   End pattern position: $$DPdQ
\par   Minimum length: $$DPdA
\par   Maximum length: $$DPdW
\par   Strip leading zeros: $$IF(DPdz,1)on$$ELSE off$$ENDIF
\par   Illumination: $$DECODE(DPdp,0,Continuous,1,Pulsed,2,Triggered,$$DPdp)
\par   Blank suppression: $$IF(DPdb,1)on$$ELSE off$$ENDIF
\par   Extract: $$IF(DPde,1)on$$ELSE off$$ENDIF
\par   Delete: $$IF(DPdd,1)on$$ELSE off$$ENDIF
\par   Insert: $$IF(DPdi,1)on$$ELSE off$$ENDIF
\par   Output length: $$DPdL
\par   Replace from: $$DPdB
\par   Replace to: $$DPdC
\par   Insert position: $$DPdD
\par   Insert count: $$DPdE
\par   Field range: $$DPdG
\par   Justification: $$DPdJ
\par   Code orientation: $$DECODE(DPdI,0,Horizontal,1,Vertical,2,Any,$$DPdI)
\par   Fill mode: $$DPdF
\par   Transfer mode: $$DPdT
\par   Header count: $$DPdH

\par {\b Auto setup w}
\par   Code active: $$IF(TDwA,1)on$$ELSE off$$ENDIF
\par   Rectangular codes: $$IF(TDwJ,1)on$$ELSE off$$ENDIF
\par   Minimum code size: $$TDwR
\par   Module size: $$TDwm
\par   Unstable lighting: $$IF(TDwU,1)on$$ELSE off$$ENDIF
\par   Gap tolerance: $$IF(TDwg,1)on$$ELSE off$$ENDIF
\par   Model: $$TDwn
\par   Mirrored: $$TDwo
\par   Error correction: $$TDwq
\par   Version range: $$TDwr
\par   Character set: $$TDwu
\par   Code type: $$DECODE(TDwL,0,Code 2/5 interleaved,1,Code 39,2,Code 128,3,EAN/UPC,$$TDwL)
\par   Code length range: $$TDwB
\par   Code orientation: $$DECODE(TDwI,0,Horizontal,1,Vertical,2,Any,$$TDwI)
\par   Check digit: $$IF(TDwF,1)on$$ELSE off$$ENDIF
\par   Print quality check: $$IF(TDwp,1)on$$ELSE off$$ENDIF
\par   Transmit check digit: $$IF(TDwt,1)on$$ELSE off$$ENDIF
\par   Reading time: $$TDwT  ms
\par   Sensitivity: $$TDws
\par   Scan mode: $$TDwS
\par   Symbol size range: $$TDwC
\par   Module size range: $$TDwD
\par   Rotation range: $$TDwE
\par   Quiet zone range: $$TDwG
\par   Header characters: $$TDwh
\par   Trailer characters: $$TDwi

\par {\b Auto setup s}
\par   Code active: $$IF(TDsA,1)on$$ELSE off$$ENDIF
\par   Rectangular codes: $$IF(TDsJ,1)on$$ELSE off$$ENDIF
\par   Minimum code size: $$TDsR
\par   Module size: $$TDsm
\par   Unstable lighting: $$IF(TDsU,1)on$$ELSE off$$ENDIF
\par   Gap tolerance: $$IF(TDsg,1)on$$ELSE off$$ENDIF
\par   Model: $$TDsn
\par   Mirrored: $$TDso
\par   Error correction: $$TDsq
\par   Version range: $$TDsr
\par   Character set: $$TDsu
\par   Code type: $$TDsL
\par   Code length range: $$TDsB
\par   Code orientation: $$TDsI
\par   Check digit: $$IF(TDsF,1)on$$ELSE off$$ENDIF
\par   Print quality check: $$IF(TDsp,1)on$$ELSE off$$ENDIF
\par   Transmit check digit: $$IF(TDst,1)on$$ELSE off$$ENDIF
\par   Reading time: $$TDsT  ms
\par   Sensitivity: $$TDss
\par   Scan mode: $$TDsS
\par   Symbol size range: $$TDsC
\par   Module size range: $$TDsD
\par   Rotation range: $$TDsE
\par   Quiet zone range: $$TDsG
\par   Header characters: $$TDsh
\par   Trailer characters: $$TDsi

\par {\b Illumination}
\par   Brightness: $$IPB
\par   Exposure: $$IPE
\par   Delay: $$IPD
\par   Pulse mode: $$DECODE(IPP,0,Continuous,1,Pulsed,2,Triggered,$$IPP)
\par   Speed source: $$IPA
\par   Conveyor speed: $$IPV  mm/s
\par   External illumination: $$IF(IPe,1)on$$ELSE off$$ENDIF
\par   Conveyor speed: $$IPO  mm/s
\par   Contrast: $$IPC
\par   Gain: $$IPG
\par   Marking quality: $$IPQ
\par   Deviation: $$IPS
\par   External light: $$IPL
\par   Illumination pattern: $$DECODE(IPI,0,None,1,All LEDs,2,Outer ring,3,Outer and inner alternating,4,Left and right alternating,5,Inner ring,6,All left,7,All right,$$IPI)
\par   Image mirrored: $$IPH
\par   Erosion and dilation: $$IF(IPU,1)on$$ELSE off$$ENDIF
\par   Image left: $$IPv
\par   Image top: $$IPx
\par   Image width: $$IPw  mm
\par   Image height: $$IPy  mm
\par   Image rotated: $$IF(IPr,1)on$$ELSE off$$ENDIF

\par {\b Assistant}
\par   Assistant shows hints: $$IF(IAH,1)on$$ELSE off$$ENDIF
\par   Acquisition mode: $$IAM
\par   Acquisition start: $$IAS
\par   Acquisition format: $$IAF
\par   Images per reading: $$IAN
\par   Image quality: $$IAQ
\par   Image contrast: $$IAC
\par   Overlay codes: $$IF(IAO,1)on$$ELSE off$$ENDIF
\par   Binned images: $$IF(IAB,1)on$$ELSE off$$ENDIF
\par   JPEG images: $$IF(IAJ,1)on$$ELSE off$$ENDIF
\par   Rotated images: $$IF(IAR,1)on$$ELSE off$$ENDIF
\par   Image destination: $$IAD
\par   Image lighting: $$IAL

\par {\b Reading distance minimum}
\par   Nearest distance: $$OPA  mm

\par {\b Parameter set main a}
\par   First set in use: $$IF(DPaH,1)on$$ELSE off$$ENDIF

\par {\b Result outputs}
\par   Output 1 function: $$DECODE(ROA,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$ROA)
\par   Output 1 inverted: $$IF(ROW,1)on$$ELSE off$$ENDIF
\par   Pulse length: $$ROf

\par {\b Regions evaluated}
\par   Regions evaluated: $$RET

\par {\b Image acq condition}
\par   Acquisition condition: $$DECODE(ICC,0,Always,1,Upper limit,2,Lower limit,3,Reference,$$ICC)
\par   Second condition: $$DECODE(ICS,0,None,1,Reference image,2,Limit image,$$ICS)
\par   Limit value: $$ICL
\par   Reference value: $$ICM

\par {\b Multi picture}
\par   Picture trigger: $$MPT

\par {\b Gain control}
\par   Gain level: $$GCL
\par   Gain profile: $$GCP
\par   Gain mode: $$GCM
\par   Gain minimum: $$GCN
\par   Gain maximum: $$GCX
\par   Gain steps: $$GCE

\par {\b Operating data}
\par   Identification: $$IDv  $$IDt  $$IDn  $$IDf  $$IDd  $$IDq  $$IDa  $$IDs
\par   Notebook: $$TXu
\par   Diagnostics: $$DDt  $$DDc  $$DDo  $$DDa  $$DDi  $$DDg
\par   Counters: $$CNh  $$CNs
\par   Code counters: $$CCc  $$CCg  $$CCx  $$CCm  $$CCn  $$CCy

\par {\b Extra commands}
$$Extras
}
